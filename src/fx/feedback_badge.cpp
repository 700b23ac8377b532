/*
 * Turns the opacity of the cat's separate feedback objects into one badge. start hides the
 * originals from view; lateUpdate then reads their alphas, decides what to show and whether it is
 * a gain, fills the parts and places the badge. The choices stay in what_, gain_ and place_ for
 * debugFields and place() to report.
 */
#include "fx/feedback_badge.h"

#include <algorithm>

#include "cat/cat.h"
#include "fx/motion.h"

namespace pv {

namespace {

// A missing icon or renderer reads as 0, like one fully faded out, so it starts no badge.
float alphaOf(const Ref<GameObject>& icon) {
  if (!icon) return 0;
  auto* r = icon->getComponent<SpriteRenderer>();
  return r ? r->color.a : 0;
}

const char* name(FeedbackBadge::What w) {
  switch (w) {
    case FeedbackBadge::What::Lives:
      return "lives";
    case FeedbackBadge::What::Luck:
      return "luck";
    case FeedbackBadge::What::Treats:
      return "treats";
    case FeedbackBadge::What::None:
      break;
  }
  return "none";
}

void setSprite(Image& image, const Sprite& s) {
  if (!(image.sprite == s)) image.sprite = s;
}

}  // namespace

// When nothing shows, direction and place still hold what the last badge had, because lateUpdate
// returns before changing them.
std::vector<std::pair<std::string, std::string>> FeedbackBadge::debugFields() const {
  return {{"shows", name(what_)},
          {"direction", gain_ ? "up" : "down"},
          {"place", place_ == Place::AboveCat ? "above the cat" : "behind the cat"}};
}

void FeedbackBadge::start() {
  if (!cat) return;
  // The badge draws the cat's feedback; the originals stay as they are, unseen.
  for (const Ref<GameObject>& icon : {cat->effectFullHeart, cat->effectBrokenHeart, cat->effectClover,
                                      cat->effect25, cat->effect50, cat->effect100, cat->effectSkunkTik})
    if (icon) fx::adjustOf(*icon).hidden = true;
  if (cat->effectMagnitude) fx::adjustOf(*cat->effectMagnitude->gameObject()).hidden = true;
  lateUpdate();
}

void FeedbackBadge::lateUpdate() {
  DrawAdjust& adjust = fx::adjustOf(*gameObject());
  if (!cat || !number || !icon || !arrow || !plate) {
    adjust.hidden = true;
    return;
  }
  float magnitude = cat->effectMagnitude ? cat->effectMagnitude->color.a : 0;
  float heart = alphaOf(cat->effectFullHeart), broken = alphaOf(cat->effectBrokenHeart);
  float clover = alphaOf(cat->effectClover), skunk = alphaOf(cat->effectSkunkTik);
  float coin25 = alphaOf(cat->effect25), coin50 = alphaOf(cat->effect50), coin100 = alphaOf(cat->effect100);
  float coin = std::max({coin25, coin50, coin100});

  std::string shown;
  float alpha = 0;
  what_ = What::None;
  // A visible number decides first: more green than red in its colour means a gain, and a visible
  // clover makes it luck instead of lives. Coins, hearts and a lone clover follow in that order.
  if (magnitude > 0 && cat->effectMagnitude) {
    const Color c = cat->effectMagnitude->color;
    gain_ = c.g > c.r;
    what_ = clover > 0 ? What::Luck : What::Lives;
    shown = cat->effectMagnitude->text;
    alpha = std::max({magnitude, clover, heart, broken});
  } else if (coin > 0) {
    gain_ = true;
    what_ = What::Treats;
    // std::max returns one of its arguments unchanged, so == finds the coin it came from; on a tie
    // the larger coin wins.
    shown = coin == coin100 ? "100" : coin == coin50 ? "50" : "25";
    alpha = coin;
  } else if (heart > 0 || broken > 0) {
    // The cat hospital heals without a number.
    gain_ = heart >= broken;
    what_ = What::Lives;
    alpha = std::max(heart, broken);
  } else if (clover > 0) {
    what_ = What::Luck;
    alpha = clover;
  }
  adjust.hidden = what_ == What::None;
  if (adjust.hidden) return;
  // Fully there after the first fifth of the cat's fade-in, so it reads at once.
  adjust.alpha = std::clamp(alpha * 5, 0.0f, 1.0f);

  setSprite(*icon, what_ == What::Luck ? luckIcon : what_ == What::Treats ? treatsIcon : livesIcon);
  setSprite(*arrow, gain_ ? upArrow : downArrow);
  if (number->text != shown) number->text = shown;
  Color c = gain_ ? gainColor : lossColor;
  if (!(number->color == c)) number->color = c;
  if (cause) {
    setSprite(*cause, skunkIcon);
    cause->enabled = skunk > 0;
  }

  // At the cat where it is drawn (a slide included).
  GameObject& body = *cat->gameObject();
  Vec3 at = body.position();
  DrawAdjust drawn = DrawAdjust::composed(body);
  constexpr float unitsPerWorldUnit = 64;  // 1280 canvas units over 20 world units
  auto* rt = gameObject()->getComponent<RectTransform>();
  if (!rt) return;
  Vec2 half{rt->sizeDelta.x / 2, rt->sizeDelta.y / 2};
  float x = (at.x + drawn.offset.x) * unitsPerWorldUnit;
  float y = (at.y + drawn.offset.y) * unitsPerWorldUnit;
  // y counts from the canvas centre, hence the 360, half of 720. A badge 60 units high gets 664 -
  // 8 - 360 - 30 = 266, so with the offset of 97 it sits above the cat up to y 169.
  float highest = hudBottom - gapBelowHud - 360 - half.y;
  place_ = y + aboveCat.y <= highest ? Place::AboveCat : Place::BehindCat;
  Vec2 offset = place_ == Place::AboveCat ? aboveCat : behindCat;
  float left = -640 + edgeMargin + half.x, right = 640 - edgeMargin - half.x;
  float lowest = -360 + edgeMargin + half.y;
  // std::clamp needs its lower limit no higher than its upper one, so with the default margins the
  // badge may be at most 1272 units wide and 652 high.
  rt->anchoredPosition = {std::clamp(x + offset.x, left, right), std::clamp(y + offset.y, lowest, highest)};
}

}  // namespace pv
