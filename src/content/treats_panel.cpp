/*
 * Builds the menu's get-more-treats panel: three cards side by side, a strip below them that tells
 * outcomes, and the components that act on the buttons. The card builders return the widgets that
 * later steps wire up, so the cards come first, then the notice, which hooks a clearing listener
 * onto the start buttons, and the services last. The panel is handed back switched off, while the
 * store and invite components sit on a separate object under the canvas and so do not depend on
 * the panel being active.
 */
#include "content/treats_panel.h"

#include <initializer_list>
#include <string>

#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "menu/menu_screens.h"
#include "menu/upgrades_shop.h"
#include "services/buy_treats.h"
#include "services/facebook_controller.h"
#include "services/treats_panel_displays.h"
#include "services/watch_ads.h"

namespace pv {

using namespace ui;

namespace {

// The three cards side by side; a phone draws the invite rules larger, so
// its cards are wider and taller.
struct CardPlace {
  // Centre of the card, measured from the panel's centre with y pointing up.
  float x, y;
  Vec2 size;
};
// `column` runs from 0 to 2, left to right, and column - 1 centres the row: off a phone x is -420,
// 0 and 420, which leaves 60 units between cards 360 wide. On a phone the outer edges reach 430 +
// 200 = 630, just inside the 640 of half the canvas, so cards or spacing can hardly grow there.
CardPlace cardPlace(int column) {
  if (UiLayout::phone()) return {430.0f * static_cast<float>(column - 1), 15, {400, 500}};
  return {420.0f * static_cast<float>(column - 1), 20, {360, 440}};
}

// One offer: a card with a picture, a title and its button.
Button* offer(GameObject* panel, const std::string& buttonName, const std::string& title,
              const std::string& buttonText, const std::string& icon, float x, Color face) {
  // Only the height on the panel and the size are taken from the middle column; the horizontal
  // place is the caller's `x`.
  CardPlace place = cardPlace(1);
  GameObject* card =
      makePanel(panel, buttonName + "Card", {x, place.y}, place.size, palette::panel)->gameObject();
  makeImage(card, "Picture", Sprite{icon, {1, 1}, ""}, {0, 120}, {120, 120});
  makeText(card, "Title", title, {0, 25}, {330, 50}, 28, palette::ink)->bold = true;
  // Between the title, which ends at y = 0, and the top of this button at -125 the card stays free
  // for a line of the caller's, such as the video hint.
  return makeButton(card, buttonName, buttonText, {0, -160}, {280, 70}, face, 26);
}

struct Packs {
  Button* b50;
  Button* b300;
  Button* b700;
};

Packs buildPacksCard(GameObject* panel) {
  CardPlace place = cardPlace(0);
  GameObject* packs =
      makePanel(panel, "PacksCard", {place.x, place.y}, place.size, palette::panel)->gameObject();
  makeImage(packs, "Picture", Sprite{"ui_treat", {1, 1}, ""}, {0, 150}, {100, 100});
  makeText(packs, "Title", "Treat packs", {0, 75}, {330, 50}, 28, palette::ink)->bold = true;
  // A phone's finger needs the buttons a little further apart.
  const float pitch = UiLayout::phone() ? 88.0f : 80.0f;
  // Each button is 60 high and sits one `pitch` below the last: 80 gives y = 2, -78 and -158 with
  // gaps of 20, and 88 widens the gaps to 28. The amounts are labels only; which button buys what
  // is settled by the BuyTreats fields set in startTreatsServices().
  Button* b50 = makeButton(packs, "Buy50", "50 000 treats", {0, 2}, {290, 60}, palette::button, 24);
  Button* b300 =
      makeButton(packs, "Buy300", "300 000 treats", {0, 2 - pitch}, {290, 60}, palette::button, 24);
  Button* b700 =
      makeButton(packs, "Buy700", "700 000 treats", {0, 2 - 2 * pitch}, {290, 60}, palette::button, 24);
  return {b50, b300, b700};
}

Button* buildVideoCard(GameObject* panel) {
  Button* video = offer(panel, "WatchAdsButton", "Watch a video", "Watch", "ui_video", 0, palette::buttonAlt);
  // offer() returns just the button, so the card is reached as its parent. The hint belongs to the
  // card, where it spans y = -85 to -25, clear of title and button.
  Text* videoHint =
      makeText(video->gameObject()->parent(), "VideoHintText", "", {0, -55}, {330, 60}, 20, palette::ink);
  auto* hint = panel->addComponent<VideoHint>();
  hint->watchButton = Ref<Button>(video);
  hint->hintText = Ref<Text>(videoHint);
  return video;
}

struct Invites {
  Button* invite;
  Text* progress;
};

// Invites: a smaller picture beside the title leaves room for the rules.
Invites buildInviteCard(GameObject* panel) {
  CardPlace place = cardPlace(2);
  GameObject* inviteCard =
      makePanel(panel, "InviteCard", {place.x, place.y}, place.size, palette::panel)->gameObject();
  const bool phone = UiLayout::phone();
  const float top = phone ? 210.0f : 172.0f;
  makeImage(inviteCard, "Picture", Sprite{"ui_friends", {1, 1}, ""}, {-125, top}, {64, 64});
  makeText(inviteCard, "Title", "Invite friends", {30, top}, {260, 60}, 28, palette::ink)->bold = true;
  // The rules text is placed from the button's centre, so moving the button moves the text too. On
  // a phone its centre lands at -205 + 233 = 28 on the card and it spans -122 to 178, just between
  // the progress line (top at -125) and the title (bottom at 180).
  const float button = phone ? -205.0f : -172.0f;
  Button* invite =
      makeButton(inviteCard, "InviteButtonObject", "Invite", {0, button}, {280, 66}, palette::buttonGood, 26);
  // The rules text belongs to the invite button, shown above it.
  if (phone)
    makeText(invite->gameObject(), "InvitesDescription", "", {0, 233}, {384, 300}, 17, palette::ink);
  else
    makeText(invite->gameObject(), "InvitesDescription", "", {0, 210}, {344, 210}, 17, palette::ink);
  Text* progress = makeText(inviteCard, "ProgressText", "0/100", {0, phone ? -145.0f : -110.0f}, {300, 40},
                            26, palette::ink);
  progress->bold = true;
  return {invite, progress};
}

struct Notice {
  GameObject* card;
  Text* text;
};

// The outcome notice, with a tap to dismiss: a dark card with a light rim,
// so it stands out from the panel behind it. Each of `starts` puts the last
// outcome away.
Notice buildOutcomeNotice(GameObject* panel, std::initializer_list<Button*> starts) {
  Image* noticeBg = makePanel(panel, "TreatsNotification", {0, -268}, {900, 90}, palette::panel, 20);
  // With stretched anchors the size is added to the parent's, so -8 leaves 4 units of the light
  // panel showing on each side as the rim; the radius shrinks by the same 4, from 20 to 16. The
  // fill takes no raycasts, so it does not catch the tap meant for the button on the card behind
  // it.
  makePanel(noticeBg->gameObject(), "Fill", {0, 0}, {-8, -8}, {0.12f, 0.09f, 0.18f, 1}, 16, Anchor::stretch())
      ->raycastTarget = false;
  Text* noticeText = makeText(noticeBg->gameObject(), "Text", "", {0, 0}, {-20, -10}, 26, palette::paper,
                              Text::Align::Center, Anchor::stretch());
  Button* dismiss = noticeBg->gameObject()->addComponent<Button>();
  // Enter and Esc both dismiss, as there is nothing to choose.
  dialogKeys(noticeBg->gameObject(), dismiss, dismiss)->dialog = true;
  // The component sits on the panel and not on the notice, because the notice object is the one
  // that gets switched off.
  auto* outcome = panel->addComponent<TreatsNotice>();
  outcome->notice = Ref<GameObject>(noticeBg->gameObject());
  outcome->text = Ref<Text>(noticeText);
  Ref<TreatsNotice> outcomeRef(outcome);
  dismiss->addListener([outcomeRef] {
    if (auto* o = outcomeRef.get()) o->dismiss();
  });
  // This runs before startTreatsServices(), so on the invite button the clearing listener is
  // registered ahead of the one that sends the request.
  for (Button* start : starts) start->addListener([outcomeRef] { outcomeRef->clear(); });
  noticeBg->gameObject()->setActive(false);
  return {noticeBg->gameObject(), noticeText};
}

// The store and the social network start with the menu, not when the panel is first shown.
void startTreatsServices(GameObject* canvas, const Packs& packs, Button* video, const Invites& invites,
                         const Notice& notice, UpgradesShop* upgradesShop) {
  // A child of the canvas, beside the panel: as a child of the panel it would be inactive along
  // with it.
  GameObject* services = createObject("TreatsServices", canvas);
  auto* buy = services->addComponent<BuyTreats>();
  buy->treatsNotification = Ref<GameObject>(notice.card);
  buy->buy50 = Ref<GameObject>(packs.b50->gameObject());
  buy->buy300 = Ref<GameObject>(packs.b300->gameObject());
  buy->buy700 = Ref<GameObject>(packs.b700->gameObject());

  auto* ads = video->gameObject()->addComponent<WatchAds>();
  ads->treatsNotification = Ref<GameObject>(notice.card);

  auto* fb = services->addComponent<FacebookController>();
  fb->progressText = Ref<Text>(invites.progress);
  // The invites write straight into the notice's text, whereas the field of the same name in
  // BuyTreats and WatchAds takes the whole card.
  fb->treatsNotification = Ref<Text>(notice.text);
  fb->inviteButtonObject = Ref<GameObject>(invites.invite->gameObject());
  fb->upgradesShop = Ref<UpgradesShop>(upgradesShop);
  Ref<FacebookController> fbRef(fb);
  invites.invite->addListener([fbRef] {
    if (auto* f = fbRef.get()) f->InviteThroughGameRequest();
  });
}

}  // namespace

GameObject* buildTreatsPanel(GameObject* canvas, UpgradesShop* upgradesShop) {
  Image* bg = makePanel(canvas, "GetMoreTreatsPanel", {0, 0}, {1280, 720}, {0.27f, 0.20f, 0.38f, 1}, 0);
  GameObject* panel = bg->gameObject();
  // Heading, back button and balance sit where the other menu screens have theirs.
  makeText(panel, "Heading", "Get more treats", {0, 318}, {600, 70}, 46, palette::paper)->bold = true;
  makeImage(panel, "BalanceIcon", Sprite{"ui_treat", {1, 1}, ""}, {298, 318}, {50, 50});
  Text* balance =
      makeText(panel, "BalanceText", "0", {425, 318}, {190, 54}, 38, palette::paper, Text::Align::Left);
  balance->bold = true;
  // The left edge is at 425 - 95 = 330, just right of the icon, and a long balance runs on to the
  // right in one line.
  balance->wrap = false;
  panel->addComponent<TreatsBalance>()->balanceText = Ref<Text>(balance);

  Packs packs = buildPacksCard(panel);
  Button* video = buildVideoCard(panel);
  Invites invites = buildInviteCard(panel);
  Notice notice = buildOutcomeNotice(panel, {packs.b50, packs.b300, packs.b700, video, invites.invite});

  Button* back = makeButton(panel, "BackButton", "Back", {-545, 318}, {170, 62}, palette::buttonAlt, 28);
  // No confirm button: Enter has no default among several offers, and Esc goes back.
  dialogKeys(panel, nullptr, back);
  Ref<GameObject> panelRef(panel), canvasRef(canvas);
  back->addListener([panelRef, canvasRef] { showHomeInstead(panelRef, canvasRef); });

  startTreatsServices(canvas, packs, video, invites, notice, upgradesShop);

  // Switched off last, once the components and listeners are in place.
  panel->setActive(false);
  return panel;
}

}  // namespace pv
