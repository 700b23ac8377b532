#pragma once
// The cat: lives, lane movement by swipes and buttons, what every item does
// on contact, luck, statuses and the feedback shown beside the cat.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace pv {

class RunState;

class Cat : public Behaviour {
 public:
  float verticalMoveDistance = 2;
  Ref<Button> buttonDown, buttonUp;
  Ref<GameObject> wetEffect;
  // "Fureball" (not "Furball") and "Tik" (not "Tick") are spelt so on purpose
  // in these names, their objects ("FureballEffect", "FureballCast",
  // "EffectSkunkTik") and the item tag "Fureball": the scene dumps and the
  // scripts rely on them. Do not correct them.
  Ref<GameObject> fureballEffect;
  Ref<GameObject> poisonedEffect;
  Ref<Text> luckAmount;
  Ref<Text> HPAmount;
  Ref<GameObject> fureballCast;
  float poisonTik = 2;
  Ref<GameObject> effects;
  Ref<GameObject> effectFullHeart, effectBrokenHeart, effectClover, effect25, effect50, effect100,
      effectSkunkTik;
  float effectFadeSpeed = 2;
  Ref<Text> effectMagnitude;
  Ref<Animator> anim;

  const char* className() const override { return "Cat"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override;
  void update() override;
  void lateUpdate() override;
  void onTriggerEnter2D(Collider2D& other) override;

  // One lane step; positive is up (inverted while upside-down).
  void move(float moveDirection);
  void logControlsButton();
  void setHP(int hp) { HP = hp; }
  int getHP() const { return HP; }
  int getMaxHP() const { return maxHP; }
  // What cost the lives this run, for the results: lives lost to each item
  // kind (by its name; a skunk's smell counts for the skunk), and the part of
  // them lightning took from a wet cat. Told only, never read by the rules.
  const std::map<std::string, int>& livesLostTo() const { return livesLostTo_; }
  int livesLostToWetLightning() const { return livesLostToWetLightning_; }
  void handleMovement();

  // Feedback routines: fade an icon (or the magnitude text) in, then hide it.
  Routine fadeEffect(Ref<GameObject> obj);
  Routine setAndFadeText(Ref<Text> text, std::string value, Color color);
  void castFureball();
  void resetFureball();

 private:
  friend struct CatProbe;  // tests look at the private state

  void poisonTick();

  // One contact with an item, in its steps: the luck draw, then the effect of
  // the item's tag, one helper per tag with more to it than a status.
  struct Contact {
    bool lucky = false, unlucky = false;  // the luck draw
    bool P = false;                       // the item's power upgrade
  };
  Contact drawLuck();
  void applyEffect(const GameObject& item, Contact c, RunState* run);
  bool shielded();
  void takeHPIncrease(Contact c);
  void takeHPDecrease(Contact c);
  void takeLightning(Contact c);
  void takeLuckUp(Contact c);
  void takeLuckDown(Contact c);
  void takeScoreBoost(Contact c, RunState* run);
  void takePoison();
  void takeCatHospital(Contact c);
  void takeLambda();

  void turnOver();
  void shootFureball();
  void flash(const Ref<GameObject>& icon);
  void showNumber(int n, Color color);

  Vec2 touchOrigin{-1, -1};
  int maxHP = 9;
  int HP = 9;
  bool isWet = false;
  bool isUpsideDown = false;
  bool hasFureball = false;  // spelt so on purpose (see fureballEffect): the scene dumps show it
  SystemRandom rand = clockSeededRandom();
  int luck = 0;
  bool poisoned = false;
  float poisonTimer = 2;
  bool reportedMissingSkin_ = false;
  std::map<std::string, int> livesLostTo_;
  int livesLostToWetLightning_ = 0;
  std::string poisonedBy_ = "Poison";
};

}  // namespace pv
