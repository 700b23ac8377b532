/*
 * Plays the cat during a run: update takes swipes and poison ticks, and onTriggerEnter2D deals
 * with a touched item in one pass. That pass draws luck once, lets applyEffect choose a handler by
 * the item's tag, then records the lives lost and redraws the counters. Several harmful items ask
 * shielded() first, which can use up the furball, so it must be called only when a block is
 * wanted. The handlers merely change HP; a later update sees it at 0 and tells RunState.
 */
#include "cat/cat.h"

#include <algorithm>
#include <cmath>

#include "data/data_controller.h"
#include "data/difficulties.h"
#include "data/item_kinds.h"
#include "data/records.h"
#include "platform/analytics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "run_state/run_state.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

namespace {

// Returns a pointer into the catalogue itself, so start can clear flags through it. It must not be
// kept across a change to the pickups vector. With duplicate names the first wins; null means no
// catalogue or no such name.
Pickup* findRecord(const std::string& name) {
  if (!DataController::instance) return nullptr;
  for (Pickup& p : DataController::instance->pickups)
    if (p.name == name) return &p;
  return nullptr;
}

bool pausedForExplanation() {
  return TutorialHandler::instance && TutorialHandler::instance->pauseForExplanation;
}

std::string flag(bool b) { return b ? "true" : "false"; }

}  // namespace

// The lane is the height in units of verticalMoveDistance, -2 to 2 for the positions move() steps
// through. Rounding absorbs small float errors.
std::vector<std::pair<std::string, std::string>> Cat::debugFields() const {
  return {{"HP", std::to_string(HP)},
          {"maxHP", std::to_string(maxHP)},
          {"luck", std::to_string(luck)},
          {"isWet", flag(isWet)},
          {"isUpsideDown", flag(isUpsideDown)},
          {"hasFureball", flag(hasFureball)},
          {"poisoned", flag(poisoned)},
          {"lane",
           std::to_string(static_cast<int>(std::lround(gameObject()->position().y / verticalMoveDistance)))}};
}

void Cat::start() {
  anim = gameObject()->getComponent<Animator>();
  anim->setBool("isUpsideDown", false);

  DataController* data = DataController::instance;
  if (!data) {
    Debug::logError("Cat: no DataController; starting with the default lives");
  } else {
    // An unknown difficulty leaves maxHP at the value it already had.
    if (const Difficulty* level = difficultyFor(data->userDifficulty)) maxHP = level->lives;
    // The single-use extra life: each of its record's two flags gives one
    // life for this run only.
    if (Pickup* extraLife = findRecord(extraLifeRecord)) {
      // The flag is cleared and saved as soon as the life is given, so leaving in the middle of
      // the run does not bring it back. With both flags set, maxHP goes up by 2.
      if (extraLife->upgradedFrequency) {
        maxHP += 1;
        extraLife->upgradedFrequency = false;
        data->saveToFile();
      }
      if (extraLife->upgradedPower) {
        maxHP += 1;
        extraLife->upgradedPower = false;
        data->saveToFile();
      }
    } else {
      Debug::logError(std::string("Cat: the pick ups catalogue has no extra life (\"") + extraLifeRecord +
                      "\")");
    }
  }

  // Comes after the extra lives, so that they count both as room and as lives in hand.
  HP = maxHP;
  HPAmount->text = counterText(HP);

  const Pickup* poison = findRecord("Poison");
  if (!poison) Debug::logError("Cat: no catalogue record named \"Poison\"");
  // The power upgrade makes poison milder by lengthening the time between lost lives from 2 to 3.
  poisonTik = poison && poison->upgradedPower ? 3.0f : 2.0f;
  poisonTimer = poisonTik;
}

void Cat::update() {
  RunState* run = RunState::current;
  if (run) {
    // Checked before the flags below, so a death that catDied() marks at once already stops
    // movement and poison in this frame.
    if (HP <= 0) run->catDied();
    if (run->died || run->gameOver) {
      if (run->gameOver) anim->setTrigger("CatDies");
    } else if (run->isPaused || pausedForExplanation()) {
      anim->setBool("isPaused", true);
    } else {
      handleMovement();
      anim->setBool("isPaused", false);
      if (poisoned) poisonTick();
    }
  }
  // Stands outside the run checks, so a furball that has flown far enough is put back whether or
  // not the run is paused.
  if (fureballCast && fureballCast->position().x >= 10) resetFureball();
}

void Cat::handleMovement() {
  if (Input::touchCount() == 0) return;
  Touch touch = Input::getTouch(0);
  if (touch.phase == TouchPhase::Began) {
    touchOrigin = touch.position;
  } else if (touch.phase == TouchPhase::Ended && touchOrigin.y >= 0) {
    // Integer divisions, as the thresholds are whole pixels.
    int screenHeight = Screen::height();
    // For a screen 1920 high the band is 384 and the least travel 96. A swipe from y 500 to 600
    // travels 100 and moves the cat; one that starts at 300 is ignored however long it is.
    int bottomBand = screenHeight / 5;
    int minTravel = screenHeight / 20;
    float dy = touch.position.y - touchOrigin.y;
    if (touchOrigin.y > bottomBand && std::fabs(dy) > minTravel) {
      move(dy);
      analytics().logEvent(AnalyticsNames::selectContent,
                           {{AnalyticsNames::contentType, std::string("Swipe Up/Down")}});
    }
    // Marks the swipe as used, so another end without a new start cannot move the cat again.
    touchOrigin.y = -1;
  }
}

// Takes only the sign of moveDirection and steps one lane, wrapping at the ends: with a lane
// distance of 1, going up from 2 lands on -2. Swipes and the ForceUp and ForceDown items both come
// through here, so being upside down reverses them all.
void Cat::move(float moveDirection) {
  if (const RunState* run = RunState::current; run && (run->isPaused || run->died || run->gameOver)) return;

  float direction = isUpsideDown ? -moveDirection : moveDirection;
  Vec3 p = gameObject()->position();
  float y = p.y;
  float d = verticalMoveDistance;
  if (direction > 0)
    y = y < 2 * d ? y + d : -2 * d;
  else if (direction < 0)
    y = y > -2 * d ? y - d : 2 * d;

  gameObject()->setPosition({p.x, y, 0});
  Vec3 here = gameObject()->position();
  // A waiting furball follows the cat so that it starts from the cat's lane; one in flight keeps
  // its own course.
  if (!fureballCast->activeSelf()) fureballCast->setPosition(here);
  effects->setPosition(here);

  // The number sits beside the cat, in canvas units.
  GameObject* magnitude = effectMagnitude->gameObject();
  // Works out to 60 * y - 40, so y = 1 gives 20 and y = -2 gives -160.
  float textY = 80 * y - 20 * (y + 2);
  magnitude->localPosition = {magnitude->localPosition.x, textY, 0};
  if (auto* rt = magnitude->getComponent<RectTransform>()) rt->anchoredPosition.y = textY;
}

void Cat::logControlsButton() {
  analytics().logEvent(AnalyticsNames::selectContent,
                       {{AnalyticsNames::contentType, std::string("Button Up/Down")}});
}

void Cat::lateUpdate() {
  // The animation plays the base skin's frames; show the selected skin's
  // frame of the same name instead.
  DataController* data = DataController::instance;
  if (!data) return;
  if (data->selectedSkin < 0 || data->selectedSkin >= static_cast<int>(data->skins.size())) {
    // This runs every frame, so the missing skin is logged only the first time.
    if (!reportedMissingSkin_)
      Debug::logError("Cat: selected skin " + std::to_string(data->selectedSkin) +
                      " is not in the catalogue");
    reportedMissingSkin_ = true;
    return;
  }
  const std::vector<Sprite>& frames = data->skins[static_cast<size_t>(data->selectedSkin)].animation;
  for (SpriteRenderer* renderer : gameObject()->getComponentsInChildren<SpriteRenderer>()) {
    GameObject* owner = renderer->gameObject();
    // Only what an animation shows is a skin frame; the status icons on the
    // cat keep their own pictures.
    if (!renderer->enabled || !owner->activeInHierarchy() || !owner->getComponent<Animator>()) continue;
    const std::string shown = renderer->sprite.name;
    auto it = std::find_if(frames.begin(), frames.end(), [&](const Sprite& s) { return s.name == shown; });
    // A skin without a frame of that name gets an empty sprite rather than leaving the base skin's
    // picture in place.
    renderer->sprite = it != frames.end() ? *it : Sprite{};
  }
}

// The order matters: luck and the old HP are taken before applyEffect changes them, and the
// records and counters need the values it leaves behind.
void Cat::onTriggerEnter2D(Collider2D& other) {
  GameObject* item = other.gameObject();
  item->setPosition({-12, -10, 0});

  Contact contact = drawLuck();
  RunState* run = RunState::current;
  int livesBefore = HP;
  bool wetBefore = isWet;
  applyEffect(*item, contact, run);
  // The difference is positive for lives lost and negative for lives gained: going from 3 to 5
  // passes -2.
  records::addItem(records::shared(), item->name, livesBefore - std::max(HP, 0));
  if (HP < livesBefore) {
    livesLostTo_[item->name] += livesBefore - HP;
    if (item->tag == "Lightning" && wetBefore) livesLostToWetLightning_ += livesBefore - HP;
  }
  // Remembered for poisonTick, which takes lives long after this item is gone and must still name
  // what caused them.
  if (item->tag == "Poison") poisonedBy_ = item->name;

  // shootFureball clears only the flag; the icon on the cat goes out here, once the effect is
  // done.
  if (!hasFureball) fureballEffect->setActive(false);
  if (run) run->pickedUp();
  HPAmount->text = counterText(std::max(HP, 0));
  luckAmount->text = counterText(luck);
}

// Positive luck can only make a contact lucky and negative luck only unlucky; at 0 nothing is
// drawn. The comparisons are strict: at luck 25 the rolls 1 to 24 out of 100 are lucky, and at
// luck 1 none is. Negative luck mirrors this, with -24 to -1 unlucky at -25.
Cat::Contact Cat::drawLuck() {
  Contact c;
  if (luck >= 1) {
    int r = rand.next(1, 101);
    c.lucky = r < luck;
  } else if (luck <= -1) {
    int r = rand.next(-100, 0);
    c.unlucky = r > luck;
  }
  return c;
}

void Cat::applyEffect(const GameObject& item, Contact c, RunState* run) {
  const std::string& tag = item.tag;
  bool readsPower = tagReadsPower(tag);
  const Pickup* record = readsPower ? findRecord(item.name) : nullptr;
  c.P = record && record->upgradedPower;

  // Tested ahead of the tags, so no handler runs with an upgrade flag that was never looked up.
  if (readsPower && !record) {
    // The item's upgrades are unknown: skip its effect, the points still count.
    Debug::logError("No catalogue record for pick up \"" + item.name + "\" (" + tag + ")");
  } else if (tag == "HPIncrease") {
    takeHPIncrease(c);
  } else if (tag == "HPDecrease") {
    takeHPDecrease(c);
  } else if (tag == "Lightning") {
    takeLightning(c);
  } else if (tag == "Water") {
    isWet = true;
    wetEffect->setActive(true);
    Debug::log("Water");
  } else if (tag == "BlowDryer") {
    isWet = false;
    wetEffect->setActive(false);
    Debug::log("BlowDryer");
  } else if (tag == "LuckUp") {
    takeLuckUp(c);
  } else if (tag == "LuckDown") {
    takeLuckDown(c);
  } else if (tag == "ScoreBoost") {
    takeScoreBoost(c, run);
  } else if (tag == "Fureball") {
    hasFureball = true;
    fureballEffect->setActive(true);
    Debug::log("Fureball");
  } else if (tag == "Poison") {
    takePoison();
  } else if (tag == "Antidote") {
    poisoned = false;
    poisonedEffect->setActive(false);
    poisonTimer = poisonTik;
  } else if (tag == "UpsideDown") {
    // Turning back upright cannot be shielded.
    if (isUpsideDown || !shielded()) {
      turnOver();
      Debug::log("UpsideDown");
    }
  } else if (tag == "CatHospital") {
    takeCatHospital(c);
  } else if (tag == "Lambda") {
    takeLambda();
  } else if (tag == "ForceUp") {
    move(1);
    Debug::log("ForceUp");
  } else if (tag == "ForceDown") {
    move(-1);
    Debug::log("ForceDown");
  } else if (tag == "RandomCutesy") {
    Debug::log("RandomCutesy");
  } else {
    Debug::logError("Unknown pick up!!!");
  }
}

// Shields, poison before furball: a smelly cat scares the bad item away;
// otherwise a held furball is shot at it instead.
bool Cat::shielded() {
  // Poison is not used up by blocking, and a furball held at the same time is saved for later.
  if (poisoned) return true;
  if (hasFureball) {
    shootFureball();
    return true;
  }
  return false;
}

void Cat::takeHPIncrease(Contact c) {
  if (!c.lucky) Debug::log("HPIncrease");
  if (!c.unlucky) {
    // Between 1 and 3 lives: one, plus one for luck, plus one for the upgrade. The number shown is
    // this amount even when maxHP cuts the gain short.
    int h = (c.lucky ? 2 : 1) + (c.P ? 1 : 0);
    HP = std::min(maxHP, HP + h);
    flash(effectFullHeart);
    showNumber(h, Color::green());
  }
}

void Cat::takeHPDecrease(Contact c) {
  // The shield is asked before luck is looked at, so a furball is spent even on a contact that
  // would have done no harm.
  if (!shielded()) {
    if (!c.unlucky) Debug::log("HPDecrease");
    if (!c.lucky) {
      // Here the upgrade softens the item: 2 lives become 1, and an unlucky 3 become 2.
      int h = (c.unlucky ? 3 : 2) - (c.P ? 1 : 0);
      HP = std::max(0, HP - h);
      flash(effectBrokenHeart);
      showNumber(h, Color::red());
    }
  }
}

void Cat::takeLightning(Contact c) {
  Debug::log("Electricity");
  if (!shielded() && !c.lucky) {
    // Being wet adds two lives to the loss: 1 becomes 3, and an unlucky 2 becomes 4. The cat stays
    // wet afterwards.
    int h = isWet ? (c.unlucky ? 4 : 3) : (c.unlucky ? 2 : 1);
    HP = std::max(0, HP - h);
    flash(effectBrokenHeart);
    showNumber(h, Color::red());
  }
}

void Cat::takeLuckUp(Contact c) {
  int a = c.P ? 5 : 2;
  // Luck stays within -25 to 25. This contact's draw was made earlier, so the new value first
  // counts at the next item.
  luck = std::min(25, luck + a);
  flash(effectClover);
  showNumber(a, Color::green());
  Debug::log("LuckUp");
}

void Cat::takeLuckDown(Contact c) {
  if (!shielded()) {
    int a = c.P ? 8 : 10;
    luck = std::max(-25, luck - a);
    flash(effectClover);
    showNumber(a, Color::red());
    Debug::log("LuckDown");
  }
}

void Cat::takeScoreBoost(Contact c, RunState* run) {
  if (!c.lucky) Debug::log("ScoreBoost");
  if (!c.unlucky) {
    // Luck and the upgrade each double the 25 points, giving 50 with either and 100 with both. The
    // icon below is picked by the amount, not by its cause.
    int s = c.lucky ? (c.P ? 100 : 50) : (c.P ? 50 : 25);
    if (run) run->addPoints(s);
    flash(s == 25 ? effect25 : s == 50 ? effect50 : effect100);
  }
}

void Cat::takePoison() {
  // A furball blocks the first poisoning only; a cat already poisoned keeps it, and its running
  // timer is not restarted.
  if (!poisoned && hasFureball) {
    shootFureball();
  } else {
    poisoned = true;
    poisonedEffect->setActive(true);
  }
}

void Cat::takeCatHospital(Contact c) {
  int r = rand.next(1, 101);
  // Rolls 81 to 100 pass, a chance of 20 in 100, and an unlucky contact never does. Otherwise the
  // visit changes nothing.
  if (!c.unlucky && r >= 81) {
    int h = (c.lucky ? 2 : 1) + (c.P ? 1 : 0);
    HP = std::min(maxHP, HP + h);
    flash(effectFullHeart);
    Debug::log("CatHospital");
    isWet = false;
    wetEffect->setActive(false);
    isUpsideDown = false;
    // The absolute value sets the cat upright from either position, where a change of sign would
    // turn an upright cat over.
    gameObject()->localScale.y = std::fabs(gameObject()->localScale.y);
    anim->setBool("isUpsideDown", false);
    poisoned = false;
    // Refilled here and by the antidote, so that the next poisoning starts with a full interval.
    poisonTimer = poisonTik;
    poisonedEffect->setActive(false);
  }
}

void Cat::takeLambda() {
  // Rounded up: with maxHP 9 it is 5. HP 8 then drops by 3 and HP 2 rises by 3. Only the drop can
  // be shielded.
  int half = (maxHP + 1) / 2;
  if (HP > half) {
    if (!shielded()) {
      flash(effectBrokenHeart);
      // Shown before HP is set, since the number is the distance still to go.
      showNumber(HP - half, Color::red());
      HP = half;
    }
  } else {
    flash(effectFullHeart);
    showNumber(half - HP, Color::green());
    HP = half;
  }
  Debug::log("Lambda");
}

void Cat::turnOver() {
  // The scale, the flag and the animator's value change together; move() relies on the flag to
  // match what the player sees.
  gameObject()->localScale.y = -gameObject()->localScale.y;
  isUpsideDown = !isUpsideDown;
  anim->setBool("isUpsideDown", isUpsideDown);
}

void Cat::shootFureball() {
  hasFureball = false;
  castFureball();
}

void Cat::flash(const Ref<GameObject>& icon) { startRoutine("fadeEffect", fadeEffect(icon)); }

void Cat::showNumber(int n, Color color) {
  startRoutine("setAndFadeText", setAndFadeText(effectMagnitude, std::to_string(n), color));
}

void Cat::poisonTick() {
  poisonTimer -= Time::deltaTime();
  if (poisonTimer <= 0) {
    poisonTimer = poisonTik;
    flash(effectSkunkTik);
    flash(effectBrokenHeart);
    showNumber(1, Color::red());
    int before = HP;
    if (HP > 0) ++livesLostTo_[poisonedBy_];
    HP = std::max(0, HP - 1);
    // No item is touched here, so the counter that onTriggerEnter2D normally redraws has to be
    // updated on the spot.
    HPAmount->text = counterText(HP);
    records::addLivesLost(records::shared(), poisonedBy_.empty() ? "Poison" : poisonedBy_, before - HP);
  }
}

// Raises the icon's opacity from its present value to 1, one step per frame, then hides it at
// once. With effectFadeSpeed at 2, a hidden icon takes about half a second.
Routine Cat::fadeEffect(Ref<GameObject> obj) {
  while (true) {
    SpriteRenderer* renderer = obj->getComponent<SpriteRenderer>();
    if (!renderer) {
      Debug::logError("Cat: feedback icon \"" + obj->name + "\" has no sprite");
      co_return;
    }
    Color c = renderer->color;
    if (c.a < 1) {
      c.a += Time::deltaTime() * effectFadeSpeed;
      renderer->color = c;
      co_await nextFrame();
    } else {
      c.a = 0;
      renderer->color = c;
      co_return;
    }
  }
}

// The arguments are taken by value because the routine outlives the call that started it; a
// reference to showNumber's temporary string would be left dangling after the first wait.
Routine Cat::setAndFadeText(Ref<Text> text, std::string value, Color color) {
  text->color = {color.r, color.g, color.b, 0};
  text->text = value;
  while (true) {
    Color c = text->color;
    if (c.a < 1) {
      c.a += Time::deltaTime() * effectFadeSpeed;
      text->color = c;
      co_await nextFrame();
    } else {
      c.a = 0;
      text->color = c;
      co_return;
    }
  }
}

void Cat::castFureball() {
  fureballCast->setActive(true);
  // The flight starts wherever move() or resetFureball() last placed the furball, and goes
  // straight to the right until update sees it at x 10.
  if (auto* body = fureballCast->getComponent<Rigidbody2D>()) body->velocity = {25, 0};
}

void Cat::resetFureball() {
  fureballCast->setActive(false);
  if (auto* body = fureballCast->getComponent<Rigidbody2D>()) body->velocity = {0, 0};
  // The height is read afresh because the cat may have changed lanes while the furball was in
  // flight and not following it.
  fureballCast->setPosition({-6, gameObject()->position().y, 0});
}

}  // namespace pv
