#include "content/game_world.h"

#include <algorithm>

#include "cat/cat.h"
#include "content/catalogue.h"
#include "content/ui_kit.h"
#include "data/item_kinds.h"
#include "fx/cat_motion.h"
#include "fx/feedback_badge.h"
#include "fx/motion.h"
#include "fx/pickup_bursts.h"
#include "platform/physics.h"
#include "world/pick_up_pool.h"
#include "world/repeating_bg.h"
#include "world/reset_pickup.h"
#include "world/scrolling_object.h"

namespace pv {

namespace {

constexpr Vec2 itemSize = catalogue::pickupSpriteSize;
constexpr Vec2 itemArea{1.2f, 1.2f};
constexpr Vec3 parkingSpot{-12, -10, 0};
constexpr Vec2 catSize = catalogue::catSpriteSize;
constexpr float catX = -6;
constexpr float canvasUnitsPerWorldUnit = 64;  // 1280 canvas units over 20 world units

// Drawing order of the world, back to front.
enum Layer {
  background = -100,
  backings = -1,
  items = 0,
  projectile = 5,
  cat = 10,
  status = 11,
  feedback = 20
};

Sprite itemSprite(const std::string& file) { return Sprite{file, itemSize, ""}; }

// The base skin's frames; the cat shows the selected skin's frame of the same name.
Sprite catFrame(const std::string& frame) { return Sprite{"cat_" + frame, catSize, "cat_ginger_" + frame}; }

GameObject* makeItem(const ItemKind& kind, GameWorld& world) {
  SpriteRenderer* r = ui::makeSprite(nullptr, kind.name, itemSprite(kind.picture), parkingSpot, Layer::items);
  GameObject* go = r->gameObject();
  go->tag = kind.tag;
  go->addComponent<Collider2D>()->size = itemArea;
  go->addComponent<Rigidbody2D>();
  go->addComponent<ScrollingObject>();
  go->addComponent<ResetPickup>();
  // What the item does, at a glance: its class's backing, drawn behind it.
  Vec2 backing{itemSize.x * catalogue::backingScale, itemSize.y * catalogue::backingScale};
  ui::makeSprite(go, "Backing", Sprite{catalogue::backingArt(kind.itemClass), backing, ""}, {0, 0, 0},
                 Layer::backings);
  world.itemPictures.emplace(kind.name, r->sprite);
  world.items.push_back(go);
  return go;
}

GameObject* makeIcon(GameObject* parent, const std::string& name, const std::string& file, Vec3 at, int order,
                     Color color) {
  SpriteRenderer* r = ui::makeSprite(parent, name, Sprite{file, {1, 1}, ""}, at, order);
  r->color = color;
  return r->gameObject();
}

Animator* makeCatAnimation(GameObject* catObject) {
  auto* anim = catObject->addComponent<Animator>();
  anim->states = {
      {"running", {catFrame("run_0"), catFrame("run_1"), catFrame("run_2"), catFrame("run_3")}, 10, true},
      {"paused", {catFrame("idle")}, 1, true},
      {"dead", {catFrame("dead_0"), catFrame("dead_1")}, 3, false},
  };
  using When = Animator::Transition::When;
  anim->transitions = {
      {"*", "dead", "CatDies", When::Trigger},
      {"dead", "running", "CatUndies", When::Trigger},
      {"running", "paused", "isPaused", When::FlagOn},
      {"paused", "running", "isPaused", When::FlagOff},
  };
  anim->play("running");
  return anim;
}

// What makes hits, pickups and lane changes land: the cat's slide and flinch,
// the wrap arrows, the bursts where items are taken and the feedback badge.
// All of it is drawn only; see src/fx.
void buildFeedbackEffects(GameWorld& world, GameObject* effectsCanvas) {
  Cat* cat = world.cat;
  auto* motion = createObject("CatMotion")->addComponent<CatMotion>();
  motion->cat = cat;
  Sprite wrap{"fx_wrap", {0.8f, 0.8f}, ""};
  for (auto [name, y] : {std::pair{"WrapCueTop", 5.05f}, std::pair{"WrapCueBottom", -5.05f}}) {
    GameObject* cue = ui::makeSprite(nullptr, name, wrap, {catX, y, 0}, Layer::feedback)->gameObject();
    cue->setActive(false);
    (y > 0 ? motion->wrapCueTop : motion->wrapCueBottom) = cue;
  }

  auto* bursts = createObject("PickupBursts")->addComponent<PickupBursts>();
  for (GameObject* item : world.items)
    bursts->items.push_back(
        {item,
         Sprite{catalogue::burstArt(itemClassOf(item->tag)),
                {itemSize.x * catalogue::backingScale, itemSize.y * catalogue::backingScale},
                ""},
         item->position()});
  for (int i = 0; i < 6; ++i) {
    GameObject* b =
        ui::makeSprite(nullptr, "PickupBurst", Sprite{}, parkingSpot, Layer::feedback - 1)->gameObject();
    b->setActive(false);
    bursts->bursts.emplace_back(b);
  }
  world.bursts = bursts;

  if (!effectsCanvas) return;
  GameObject* badgeObject = ui::makeGroup(effectsCanvas, "FeedbackBadge", {0, 0}, {196, 66});
  auto* badge = badgeObject->addComponent<FeedbackBadge>();
  badge->cat = cat;
  badge->plate = ui::makePanel(badgeObject, "Plate", {0, 0}, {0, 0}, Color{0.13f, 0.10f, 0.18f, 0.9f}, 20,
                               ui::Anchor::stretch());
  badge->plate->raycastTarget = false;
  badge->icon = ui::makeImage(badgeObject, "Icon", Sprite{"ui_heart", {1, 1}, ""}, {-66, 0}, {46, 46});
  badge->arrow = ui::makeImage(badgeObject, "Direction", Sprite{"fx_dir_up", {1, 1}, ""}, {-24, 0}, {30, 30});
  badge->cause = ui::makeImage(badgeObject, "Cause", Sprite{"fx_skunktick", {1, 1}, ""}, {82, 0}, {30, 30});
  badge->cause->enabled = false;
  Text* number = ui::makeText(badgeObject, "Number", "", {28, 0}, {76, 60}, 40, badge->gainColor);
  number->bold = true;
  auto* outline = number->gameObject()->addComponent<TextOutline>();
  outline->color = Color{0.08f, 0.05f, 0.1f, 1};
  outline->width = 2;
  badge->number = number;
  badge->livesIcon = Sprite{"ui_heart", {1, 1}, ""};
  badge->luckIcon = Sprite{"ui_clover", {1, 1}, ""};
  badge->treatsIcon = Sprite{"ui_treat", {1, 1}, ""};
  badge->upArrow = Sprite{"fx_dir_up", {1, 1}, ""};
  badge->downArrow = Sprite{"fx_dir_down", {1, 1}, ""};
  badge->skunkIcon = Sprite{"fx_skunktick", {1, 1}, ""};
  for (Image* img : {badge->icon.get(), badge->arrow.get(), badge->cause.get()}) img->raycastTarget = false;
  fx::adjustOf(*badgeObject).hidden = true;
}

// Two strips side by side, touching; the run gives both the selected background.
void buildBackground(GameWorld& world) {
  Sprite backdrop{"bg_livingroom", catalogue::backgroundSpriteSize, ""};
  GameObject* bg1 = ui::makeSprite(nullptr, "BG1", backdrop, {0, 0, 0}, Layer::background)->gameObject();
  GameObject* bg2 =
      ui::makeSprite(nullptr, "BG2", backdrop, {backdrop.size.x, 0, 0}, Layer::background)->gameObject();
  bg1->tag = "Background1";
  bg2->tag = "Background2";
  for (GameObject* strip : {bg1, bg2}) {
    strip->addComponent<Rigidbody2D>();
    strip->addComponent<RepeatingBg>();
  }
  auto* bgScroll = bg1->addComponent<ScrollingObject>();
  bgScroll->BG1 = bg1;
  bgScroll->BG2 = bg2;
  world.BG1 = bg1;
  world.BG2 = bg2;
}

// The items, as the kinds' rows place them (PoolPlace in data/item_kinds.h):
// the base list, what the unlock steps add and the spares of the frequency
// upgrades, built in that order. The base list keeps stand-by entries that
// the unlock steps take out as they bring their own kinds. A wave needs five
// idle items while the waves before it are still on screen: in the steady
// placement mode up to four waves are (20 items), and frequency upgrades may
// take bad ones out, hence a base list of 30.
struct Placed {
  const ItemKind* kind;
  PoolPlace place;
};

std::vector<Placed> placesOf(bool brought) {
  std::vector<Placed> out;
  for (const ItemKind& kind : itemKinds())
    if ((kind.unlockStep > 0) == brought)
      for (const PoolPlace& p : kind.pool) out.push_back({&kind, p});
  std::stable_sort(out.begin(), out.end(),
                   [](const Placed& a, const Placed& b) { return a.place.place < b.place.place; });
  return out;
}

bool hasShopRecord(const ItemKind& kind) {
  return std::any_of(catalogue::pickupEntries.begin(), catalogue::pickupEntries.end(),
                     [&](const catalogue::PickupEntry& e) { return std::string(e.name) == kind.name; });
}

void buildItemPool(GameWorld& world) {
  // The first item of each kind, which a bad kind's frequency upgrade takes out.
  std::map<std::string, GameObject*> firstOf;
  std::vector<Ref<GameObject>> base;
  std::vector<PoolItem> standBy, toAdd;
  for (const Placed& p : placesOf(false)) {
    GameObject* item = makeItem(*p.kind, world);
    firstOf.emplace(p.kind->name, item);
    base.emplace_back(item);
    if (p.place.givenUpAt > 0) standBy.push_back({Ref<GameObject>(item), p.kind->name, p.place.givenUpAt});
  }
  for (const Placed& p : placesOf(true)) {
    GameObject* item = makeItem(*p.kind, world);
    firstOf.emplace(p.kind->name, item);
    toAdd.push_back({Ref<GameObject>(item), p.kind->name, p.kind->unlockStep});
  }
  auto* pool = createObject("PickUpPool")->addComponent<PickUpPool>();
  pool->pickUps = std::move(base);
  pool->standBy = std::move(standBy);
  pool->pickupsToAdd = std::move(toAdd);

  std::vector<const ItemKind*> spares;
  for (const ItemKind& kind : itemKinds())
    if (!kind.pool.empty() && kind.itemClass == ItemClass::Good && hasShopRecord(kind))
      spares.push_back(&kind);
  std::stable_sort(spares.begin(), spares.end(),
                   [](const ItemKind* a, const ItemKind* b) { return a->sparePlace < b->sparePlace; });
  std::map<std::string, GameObject*> spareOf;
  for (const ItemKind* kind : spares) spareOf.emplace(kind->name, makeItem(*kind, world));

  for (const catalogue::PickupEntry& e : catalogue::pickupEntries) {
    const ItemKind* kind = itemKindNamed(e.name);
    if (!kind || kind->pool.empty()) continue;
    FrequencyItems f{e.name, {}, {}};
    if (auto s = spareOf.find(e.name); s != spareOf.end()) f.spare = Ref<GameObject>(s->second);
    if (kind->itemClass == ItemClass::Bad) f.takeOut = Ref<GameObject>(firstOf.at(e.name));
    if (f.spare || f.takeOut) pool->frequency.push_back(std::move(f));
  }
  for (const ItemKind& kind : itemKinds())
    if (kind.poweredPicture) pool->poweredKinds.emplace_back(kind.name);
  pool->plus50 = world.plus50;
  world.pool = pool;
}

// The furball projectile waits, inactive, where the cat is.
void buildFureballCast(GameWorld& world) {
  SpriteRenderer* shot =
      ui::makeSprite(nullptr, "FureballCast", Sprite{"fureball_projectile", {0.9f, 0.9f}, ""}, {catX, 0, 0},
                     Layer::projectile);
  GameObject* fureballCast = shot->gameObject();
  fureballCast->addComponent<Rigidbody2D>();
  fureballCast->setActive(false);
  world.fureballCast = fureballCast;
}

// The cat, on the middle lane, with its status indicators, which ride along
// at its back (mirrored with it when upside-down), and its feedback icons
// above it, fully transparent until flashed.
Cat* buildCat(const GameWorldInputs& in, GameObject* fureballCast) {
  SpriteRenderer* catRenderer = ui::makeSprite(nullptr, "Cat", catFrame("run_0"), {catX, 0, 0}, Layer::cat);
  GameObject* catObject = catRenderer->gameObject();
  catObject->tag = "Player";
  makeCatAnimation(catObject);
  catObject->addComponent<Collider2D>()->size = {1.3f, 1.1f};
  catObject->addComponent<Rigidbody2D>();

  Color shown = Color::white();
  GameObject* wet = makeIcon(catObject, "WetEffect", "status_wet", {-1.15f, 0.55f, 0}, Layer::status, shown);
  GameObject* furballHeld =
      makeIcon(catObject, "FureballEffect", "status_fureball", {-1.15f, -0.35f, 0}, Layer::status, shown);
  GameObject* smelly =
      makeIcon(catObject, "PoisonedEffect", "status_poisoned", {0.1f, 1.05f, 0}, Layer::status, shown);
  for (GameObject* indicator : {wet, furballHeld, smelly}) {
    indicator->localScale = {0.7f, 0.7f, 1};
    indicator->setActive(false);
  }

  GameObject* effects = createObject("Effects");
  effects->localPosition = {catX, 0, 0};
  Color clear{1, 1, 1, 0};
  Vec3 above{1.0f, 1.1f, 0};
  auto* cat = catObject->addComponent<Cat>();
  cat->effectFullHeart = makeIcon(effects, "EffectFullHeart", "fx_heart", above, Layer::feedback, clear);
  cat->effectBrokenHeart =
      makeIcon(effects, "EffectBrokenHeart", "fx_brokenheart", above, Layer::feedback, clear);
  cat->effectClover = makeIcon(effects, "EffectClover", "fx_clover", above, Layer::feedback, clear);
  cat->effect25 = makeIcon(effects, "Effect25", "fx_25", above, Layer::feedback, clear);
  cat->effect50 = makeIcon(effects, "Effect50", "fx_50", above, Layer::feedback, clear);
  cat->effect100 = makeIcon(effects, "Effect100", "fx_100", above, Layer::feedback, clear);
  cat->effectSkunkTik =
      makeIcon(effects, "EffectSkunkTik", "fx_skunktick", {-1.0f, 1.1f, 0}, Layer::feedback + 1, clear);

  cat->buttonDown = in.buttonDown;
  cat->buttonUp = in.buttonUp;
  cat->wetEffect = wet;
  cat->fureballEffect = furballHeld;
  cat->poisonedEffect = smelly;
  cat->luckAmount = in.luckAmount;
  cat->HPAmount = in.HPAmount;
  cat->fureballCast = fureballCast;
  cat->effects = effects;
  return cat;
}

// The number beside the cat: canvas units from the canvas centre; the cat
// moves it with its lane (60 units per world unit of height, 40 below). It
// belongs to the world, so it sits on a canvas of its own just under the
// given one: the pause menu and the other screens cover it.
void buildEffectMagnitude(GameObject* canvas, Cat* cat) {
  auto* hud = canvas->getComponent<Canvas>();
  GameObject* layer = ui::makeCanvas("EffectsCanvas", hud ? hud->sortOrder - 1 : -1);
  if (hud) layer->getComponent<Canvas>()->referenceSize = hud->referenceSize;
  float besideCat = catX * canvasUnitsPerWorldUnit + 110;
  Text* magnitude =
      ui::makeText(layer, "EffectMagnitude", "", {besideCat, -40}, {90, 56}, 40, Color{0, 1, 0, 0});
  magnitude->bold = true;
  cat->effectMagnitude = magnitude;
}

// The movement buttons step the cat one lane.
void bindMovementButtons(const GameWorldInputs& in, Cat* cat) {
  Ref<Cat> steer(cat);
  if (in.buttonUp)
    in.buttonUp->addListener([steer] {
      steer->move(1);
      steer->logControlsButton();
    });
  if (in.buttonDown)
    in.buttonDown->addListener([steer] {
      steer->move(-1);
      steer->logControlsButton();
    });
}

}  // namespace

GameWorld buildGameWorld(const GameWorldInputs& in) {
  GameWorld world;
  world.plus50 = Sprite{"plus50", itemSize, "item_scoreboost50"};
  buildBackground(world);
  buildItemPool(world);
  buildFureballCast(world);
  Cat* cat = buildCat(in, world.fureballCast);
  if (in.canvas) buildEffectMagnitude(in.canvas, cat);
  world.cat = cat;
  buildFeedbackEffects(world, in.canvas ? cat->effectMagnitude->gameObject()->parent() : nullptr);
  bindMovementButtons(in, cat);
  return world;
}

}  // namespace pv
