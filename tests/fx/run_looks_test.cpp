// What a player sees of a run: every item wears the backing of what it does,
// the feedback at the cat reads on every background and keeps clear of the
// status bars, and the results card sits beside the game-over texts. Checked on
// pictures drawn by the real renderer, against small reference images.

#include "data/item_kinds.h"
#include "fx/feedback_badge.h"
#include "fx/motion.h"
#include "fx/pickup_bursts.h"
#include "fx/run_scene_fixture.h"

namespace pv::test {

namespace {

// The item kinds' roles: what the backings must say.
struct RoleCase {
  // The tag is what items() looks an item up by and what itemClassOf() is asked about.
  const char* tag;
  ItemClass cls;
};
// Seventeen rows, in an order that matters: EveryItemKindOnScreen places each kind by its index
// here, so moving or inserting a row changes the picture that is held against the
// "every_item_kind" reference.
const RoleCase kRoles[] = {
    {"HPIncrease", ItemClass::Good},  {"BlowDryer", ItemClass::Good},      {"LuckUp", ItemClass::Good},
    {"ScoreBoost", ItemClass::Good},  {"Fureball", ItemClass::Good},       {"Antidote", ItemClass::Good},
    {"CatHospital", ItemClass::Good}, {"HPDecrease", ItemClass::Bad},      {"Lightning", ItemClass::Bad},
    {"Water", ItemClass::Bad},        {"LuckDown", ItemClass::Bad},        {"Poison", ItemClass::Bad},
    {"UpsideDown", ItemClass::Bad},   {"Lambda", ItemClass::Tricky},       {"ForceUp", ItemClass::Tricky},
    {"ForceDown", ItemClass::Tricky}, {"RandomCutesy", ItemClass::Tricky},
};

}  // namespace

// Checks the roles in both directions: each row of kRoles against the items in the scene, then
// each object with a collider against kRoles. An item kind added to the game without a row here
// fails the second pass.
TEST_F(RunLooks, EveryItemWearsTheBackingOfWhatItDoes) {
  begin();
  for (const RoleCase& role : kRoles) {
    EXPECT_EQ(itemClassOf(role.tag), role.cls) << role.tag;
    std::vector<GameObject*> found = items(role.tag);
    // Without this an absent kind would pass, since the loop below would have nothing to check.
    ASSERT_FALSE(found.empty()) << "no item of " << role.tag;
    for (GameObject* item : found) {
      GameObject* backing = item->find("Backing");
      ASSERT_NE(backing, nullptr) << item->name;
      // The expected art comes from the role in the table, not from the item's own class, so a
      // wrong class and a wrong picture cannot agree with each other and pass.
      EXPECT_EQ(backing->getComponent<SpriteRenderer>()->sprite.name, catalogue::backingArt(role.cls))
          << item->name;
    }
  }
  // Every tag an item carries is in the table (none falls back unnoticed).
  for (GameObject* g : engine.objects()) {
    // Whatever has a collider and is not the cat counts as an item here, so a new object with a
    // collider needs a tag from kRoles or an exception on this line.
    if (!g->getComponent<Collider2D>() || g == cat->gameObject()) continue;
    EXPECT_TRUE(
        std::any_of(std::begin(kRoles), std::end(kRoles), [&](const RoleCase& r) { return g->tag == r.tag; }))
        << g->name << " " << g->tag;
  }
}

// Walks the legend's entries in child order, turning each backing into a rank that may never fall,
// then walks the backings to see that each lies centred under the entry of the same name.
TEST_F(RunLooks, TheLegendsPicturesGoGoodTrickyBadEachOnItsBacking) {
  begin();
  // Pausing is what brings up the legend; the assertion after the two frames makes sure it is
  // really showing before its children are read.
  GameControl::instance->clickOnPausePlay();
  frames(2);
  ASSERT_TRUE(at("Canvas/LegendScrollviewImages")->activeInHierarchy());
  GameObject* content = at("Canvas/LegendScrollviewImages/LegendContentImages");
  // Below each rank, so the first entry passes whatever its class.
  int last = -1;
  for (GameObject* entry : content->children()) {
    // A prefix test: rfind with position 0 can match only at the start of the name. Such entries
    // take no part in the grouping check.
    if (entry->name.rfind("Locked", 0) == 0) continue;
    GameObject* backing = at("Canvas/LegendScrollviewImages/Backings/" + entry->name);
    ASSERT_NE(backing, nullptr) << entry->name;
    std::string art = backing->getComponent<Image>()->sprite.name;
    // Good is 0, tricky 1, bad 2. Any other art becomes 9, which passes its own comparison but
    // stays in `last`, so the final check for 2 fails.
    int cls = art == "backing_good" ? 0 : art == "backing_tricky" ? 1 : art == "backing_bad" ? 2 : 9;
    EXPECT_LE(last, cls) << entry->name << " breaks the grouping";
    // The maximum keeps one misplaced entry from lowering the bar: for good, bad, tricky the ranks
    // are 0, 2, 1, the third fails and `last` stays 2.
    last = std::max(last, cls);
  }
  // Holds only if at least one bad entry was seen and no backing had unknown art; it also fails if
  // the loop skipped each entry.
  EXPECT_EQ(last, 2);
  // Each backing lies under its entry.
  for (GameObject* backing : at("Canvas/LegendScrollviewImages/Backings")->children()) {
    GameObject* entry = content->find(backing->name);
    ASSERT_NE(entry, nullptr);
    // A hidden entry must not leave its backing showing on its own.
    EXPECT_EQ(backing->activeSelf(), entry->activeSelf()) << entry->name;
    Rect a = backing->getComponent<RectTransform>()->rect(), b = entry->getComponent<RectTransform>()->rect();
    // Centres are compared, not corners, so a backing may be larger than the picture on it.
    EXPECT_NEAR(a.x + a.w / 2, b.x + b.w / 2, 0.01f) << entry->name;
    EXPECT_NEAR(a.y + a.h / 2, b.y + b.h / 2, 0.01f) << entry->name;
  }
  Shot shot = shoot();
  ASSERT_NE(shot.s, nullptr);
  matchesReference(shot, "legend_pictures");
}

// Where the cat is and what hits it; the badge must say what changed and
// which way, read at 4.5:1 or better, and stay under the status bars.
struct FeedbackCase {
  // Used as the test's name, so it may hold only letters, digits and underscores. The name
  // "night_top_doggo" also selects the one case that is compared with a reference picture.
  const char* name;
  int background;
  // Lanes run from 2 at the top to -2 at the bottom, with 0 in the middle.
  int lane;
  const char* tag;
  const char* icon;
  const char* direction;
  int framesBefore = 0;  // until the effect shows (a skunk's tick comes later)
  bool cause = false;    // the skunk shown beside the number
};

// RunLooks is already a test fixture, so only the parameter interface is added to it; the same
// pattern serves BadgePlace and LivesLost.
class FeedbackAtTheCat : public RunLooks, public ::testing::WithParamInterface<FeedbackCase> {};

// Compares the badge with the cat's own feedback text, checks where it lies, then measures its
// contrast on the drawn picture, so background and plate both count. A second picture with the
// plain number shows that the badge reads better.
TEST_P(FeedbackAtTheCat, ReadsOnItsBackgroundAndStaysUnderTheStatusBars) {
  const FeedbackCase& c = GetParam();
  begin(c.background);
  toLane(c.lane);
  meet(c.tag);
  // The skunk case waits 120 + 20 = 140 frames after the meeting, the others 20.
  frames(c.framesBefore + 20);  // the cat's fade-in is well under way
  // The game's own feedback runs as ever, only unseen.
  EXPECT_GT(cat->effectMagnitude->color.a, 0.3f);
  auto* badge = at("EffectsCanvas/FeedbackBadge")->getComponent<FeedbackBadge>();
  // A hidden badge still has its texts and its rectangle, so the checks below would say nothing
  // about what the player sees.
  ASSERT_FALSE(at("EffectsCanvas/FeedbackBadge")->getComponent<DrawAdjust>()->hidden);
  EXPECT_EQ(at("EffectsCanvas/FeedbackBadge/Icon")->getComponent<Image>()->sprite.name, c.icon);
  EXPECT_EQ(at("EffectsCanvas/FeedbackBadge/Direction")->getComponent<Image>()->sprite.name, c.direction);
  // The number is taken from the cat's own text rather than written into the cases, so a change of
  // an item's strength does not break this test, but a badge that disagrees with the game does.
  EXPECT_EQ(at("EffectsCanvas/FeedbackBadge/Number")->getComponent<Text>()->text, cat->effectMagnitude->text);
  EXPECT_EQ(at("EffectsCanvas/FeedbackBadge/Cause")->getComponent<Image>()->enabled, c.cause);
  (void)badge;

  Rect plate = rectOf("EffectsCanvas/FeedbackBadge");
  for (const char* hud : {"Canvas/StatusBGHP", "Canvas/StatusBGLuck", "Canvas/StatusBGTreats",
                          "Canvas/SongNumberBG", "Canvas/ButtonPausePlay"})
    EXPECT_FALSE(overlaps(plate, rectOf(hud))) << "the badge is under " << hud;
  EXPECT_FALSE(overlaps(plate, laneAhead())) << "the badge covers the lane ahead of the cat";

  Shot shot = shoot();
  ASSERT_NE(shot.s, nullptr);
  double contrast = shot.contrastIn(rectOf("EffectsCanvas/FeedbackBadge/Number"));
  EXPECT_GE(contrast, 4.5) << c.name;
  // Puts the measured ratio into the test report under a key of its own for each case, so it can
  // be read even when the test passes.
  RecordProperty(std::string("contrast_") + c.name, std::to_string(contrast));
  Rect nr = rectOf("EffectsCanvas/FeedbackBadge/Number");
  std::printf("contrast %s: %.2f:1 at %g,%g %gx%g\n", c.name, contrast, nr.x, nr.y, nr.w, nr.h);
  if (std::string(c.name) == "night_top_doggo") matchesReference(shot, "hit_top_lane_night");

  // The same measure on the cat's plain number, as it was drawn before the
  // badge, tells the two apart.
  fx::adjustOf(*cat->effectMagnitude->gameObject()).hidden = false;
  // The two are swapped only after the badge has been measured and compared, since both checks
  // need it in the picture. It goes out of sight here so that its plate cannot lie behind the
  // plain number.
  fx::adjustOf(*at("EffectsCanvas/FeedbackBadge")).hidden = true;
  // No frames() call comes between the swap and this picture, so the game gets no step in which to
  // move the number or fade it further.
  Shot plain(render::renderToSurface(engine));
  ASSERT_NE(plain.s, nullptr);
  double before = plain.contrastIn(cat->effectMagnitude->gameObject()->getComponent<RectTransform>()->rect());
  std::printf("plain number %s: %.2f:1\n", c.name, before);
  EXPECT_LT(before, contrast);
}

// Background 0 is the living room, 1 the garden, 2 night and 3 the beach. The cases cover lives
// and luck, each both up and down; only the skunk's tick waits longer and expects the cause to be
// shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedbackAtTheCat,
    ::testing::Values(FeedbackCase{"livingroom_middle_milk", 0, 0, "HPIncrease", "ui_heart", "fx_dir_up"},
                      FeedbackCase{"livingroom_top_clover", 0, 2, "LuckUp", "ui_clover", "fx_dir_up"},
                      FeedbackCase{"livingroom_top_doggo", 0, 2, "HPDecrease", "ui_heart", "fx_dir_down"},
                      FeedbackCase{"night_top_doggo", 2, 2, "HPDecrease", "ui_heart", "fx_dir_down"},
                      FeedbackCase{"night_bottom_octopus", 2, -2, "LuckDown", "ui_clover", "fx_dir_down"},
                      FeedbackCase{"garden_middle_lightning", 1, 0, "Lightning", "ui_heart", "fx_dir_down"},
                      FeedbackCase{"beach_top_milk", 3, 2, "HPIncrease", "ui_heart", "fx_dir_up"},
                      FeedbackCase{"night_top_skunk_tick", 2, 2, "Poison", "ui_heart", "fx_dir_down", 120,
                                   true}),
    [](const ::testing::TestParamInfo<FeedbackCase>& i) { return std::string(i.param.name); });

// A hit in every lane, and a slide between two: the badge is never over the
// cat's lane ahead (where the next item comes from), never under the status
// bars, the pause button or the arrow buttons, and always inside the picture.
struct BadgePlaceCase {
  const char* name;
  int lane;
  int slide;  // a lane step started this many frames before the look (0: none)
  // The place expected at the moment of the look, which for a slide is that of the lane the cat is
  // heading for.
  FeedbackBadge::Place place;
};

class BadgePlace : public RunLooks, public ::testing::WithParamInterface<BadgePlaceCase> {};

// The badge has to change sides with the cat's lane, so the expected place is checked together
// with the rules it serves: lane ahead free, clear of the bars and buttons, wholly inside the 1280
// by 720 picture, and legible.
TEST_P(BadgePlace, NeverOverTheLaneAheadNorUnderTheHud) {
  const BadgePlaceCase& c = GetParam();
  begin(0);
  toLane(c.lane);
  meet("HPDecrease");
  frames(20);
  // The look comes in the middle of the step. From lane 2, move(-1) heads for lane 1 and the badge
  // is already above the cat; from lane -2 it wraps round to lane 2 and the badge is already
  // behind it.
  if (c.slide > 0) {
    cat->move(-1);
    frames(c.slide);
  }
  auto* badge = at("EffectsCanvas/FeedbackBadge")->getComponent<FeedbackBadge>();
  ASSERT_FALSE(at("EffectsCanvas/FeedbackBadge")->getComponent<DrawAdjust>()->hidden);
  EXPECT_EQ(badge->place(), c.place);
  Rect plate = rectOf("EffectsCanvas/FeedbackBadge");
  EXPECT_FALSE(overlaps(plate, laneAhead())) << "the badge covers the lane ahead of the cat";
  for (const char* hud :
       {"Canvas/StatusBGHP", "Canvas/StatusBGLuck", "Canvas/StatusBGTreats", "Canvas/SongNumberBG",
        "Canvas/ButtonPausePlay", "Canvas/ButtonUp", "Canvas/ButtonDown"})
    EXPECT_FALSE(overlaps(plate, rectOf(hud))) << "the badge is under " << hud;
  EXPECT_GE(plate.x, 0);
  EXPECT_GE(plate.y, 0);
  EXPECT_LE(plate.x + plate.w, 1280);
  EXPECT_LE(plate.y + plate.h, 720);
  // An item just ahead of the cat in its lane stays in plain view.
  GameObject* next = items("HPDecrease").at(1);
  // Read after the slide, so the item is set level with where the cat is now, even between two
  // lanes.
  Vec3 catAt = cat->gameObject()->position();
  next->setPosition({catAt.x + 2.5f, catAt.y, 0});
  // World units to picture pixels: 64 pixels to a unit, with the world's origin at the middle,
  // 640,360. The item is taken as a square of 1.8 units. At x = 0 its left edge is (0 - 0.9) * 64
  // + 640 = 582.4 and its width 115.2.
  Rect item{(next->position().x - 0.9f) * 64 + 640, (next->position().y - 0.9f) * 64 + 360, 1.8f * 64,
            1.8f * 64};
  EXPECT_FALSE(overlaps(plate, item)) << "the badge hides the next item";
  Shot shot = shoot();
  ASSERT_NE(shot.s, nullptr);
  EXPECT_GE(shot.contrastIn(rectOf("EffectsCanvas/FeedbackBadge/Number")), 4.5) << c.name;
}

// Only the top lane puts the badge behind the cat. The last two cases start in one lane and expect
// the place of the next one, which tells a badge that follows the target lane from one that waits
// for the slide to end.
INSTANTIATE_TEST_SUITE_P(
    Lanes, BadgePlace,
    ::testing::Values(BadgePlaceCase{"top", 2, 0, FeedbackBadge::Place::BehindCat},
                      BadgePlaceCase{"upper", 1, 0, FeedbackBadge::Place::AboveCat},
                      BadgePlaceCase{"middle", 0, 0, FeedbackBadge::Place::AboveCat},
                      BadgePlaceCase{"lower", -1, 0, FeedbackBadge::Place::AboveCat},
                      BadgePlaceCase{"bottom", -2, 0, FeedbackBadge::Place::AboveCat},
                      BadgePlaceCase{"top_sliding_down", 2, 3, FeedbackBadge::Place::AboveCat},
                      BadgePlaceCase{"bottom_wrapping_to_top", -2, 3, FeedbackBadge::Place::BehindCat}),
    [](const ::testing::TestParamInfo<BadgePlaceCase>& i) { return std::string(i.param.name); });

TEST_F(RunLooks, EveryItemKindOnScreen) {
  begin();
  // One of each kind, in rows on the five lanes, ahead of the cat.
  std::vector<std::string> tags;
  for (const RoleCase& r : kRoles) tags.push_back(r.tag);
  for (size_t i = 0; i < tags.size(); ++i) {
    GameObject* item = items(tags[i]).at(0);
    // Fills columns of five from the bottom lane up. The division is done on integers before the
    // cast, so it gives the column: i = 7 is column 1, row 2, at x = 0.7, y = 0. The last, i = 16,
    // stands at x = 7.1, y = -2.
    item->setPosition({-2.5f + 3.2f * static_cast<float>(i / 5), -4 + 2 * static_cast<float>(i % 5), 0});
  }
  Shot shot = shoot();
  ASSERT_NE(shot.s, nullptr);
  matchesReference(shot, "every_item_kind");
}

// Lets the item scroll into the cat instead of calling the trigger by hand, so the burst is
// checked at the place where a real meeting happens.
TEST_F(RunLooks, APickupBurstsWhereTheItemWasAndPulsesTheTreats) {
  begin();
  // Just ahead of the cat: it scrolls into the cat's trigger area.
  GameObject* fish = items("HPIncrease").at(0);
  fish->setPosition({-4.4f, 0, 0});
  // A height of -10 is the sign that the item has been taken. The loop ends on that frame, so the
  // four frames that follow are counted from the pickup itself; 60 frames without a meeting end in
  // the assertion.
  for (int i = 0; i < 60 && fish->position().y != -10; ++i) frames(1);
  ASSERT_EQ(fish->position().y, -10) << "the cat never met the fish";
  frames(4);
  std::vector<GameObject*> bursts;
  for (GameObject* g : engine.objects())
    if (g->name == "PickupBurst" && g->activeSelf()) bursts.push_back(g);
  // Exactly one: a second burst for the same pickup is an error, and bursts[0] is read below.
  ASSERT_EQ(bursts.size(), 1u);
  // The item meets the edge of the cat's trigger area before it reaches its centre, so x has room;
  // both are in the middle lane, so y must match exactly.
  EXPECT_NEAR(bursts[0]->position().x, cat->gameObject()->position().x, 1.3f);
  EXPECT_EQ(bursts[0]->position().y, cat->gameObject()->position().y);
  EXPECT_EQ(bursts[0]->getComponent<SpriteRenderer>()->sprite.name, "fx_burst_good");
  EXPECT_GT(at("Canvas/StatusBGTreats")->getComponent<DrawAdjust>()->scale.x, 1.0f);
  Shot shot = shoot();
  ASSERT_NE(shot.s, nullptr);
  matchesReference(shot, "pickup");
  // By now the burst must be over. The pointer from above is read again, so the object has to be
  // switched off and not destroyed.
  frames(30);
  EXPECT_FALSE(bursts[0]->activeSelf());
}

// Ends a run on the night background with a known score, then checks the card's place and holds
// its values against the run and the saved data.
TEST_F(RunLooks, TheResultsCardSitsBesideTheGameOverTexts) {
  begin(2);
  auto* run = GameControl::instance;
  run->score = 57;  // a new best: the best before was 40
  cat->setHP(0);
  // Runs frame by frame, for at most 360 frames, until the game is over. The offer to save the cat
  // may turn up on any of them, so the button that declines it is looked for after each step and
  // pressed once it is visible.
  for (int i = 0; i < 60 * 6 && !run->gameOver; ++i) {
    frames(1);
    if (GameObject* no = at("Canvas/SaveMePanel/DontSaveMeButton"); no && no->activeInHierarchy())
      no->getComponent<Button>()->pressFromPlayer();
  }
  ASSERT_TRUE(run->gameOver);
  frames(30);
  ASSERT_TRUE(at("Canvas/GameOverPanel/ResultsCard")->activeInHierarchy());
  Rect card = rectOf("Canvas/GameOverPanel/ResultsCard");
  for (const char* text : {"Canvas/GameOverPanel/GameOverText", "Canvas/GameOverPanel/GameOverTitle",
                           "Canvas/GameOverPanel/PlayAgainButton"})
    EXPECT_FALSE(overlaps(card, rectOf(text))) << "the card covers " << text;
  auto text = [&](const char* name) {
    return at(std::string("Canvas/GameOverPanel/ResultsCard/") + name)->getComponent<Text>()->text;
  };
  // Score, best and balance are compared with the game's values after the run has ended, so the
  // card must show them as they stand once the run has been counted.
  EXPECT_EQ(text("ScoreValue"), std::to_string(run->score));
  EXPECT_EQ(text("BestValue"), std::to_string(data->highScore));
  EXPECT_EQ(text("BalanceValue"), std::to_string(data->treats));
  EXPECT_EQ(text("NextUnlock"), "Every item is unlocked!");
  // Written out, not computed: a score of 57 must earn 57 treats. It also shows that the score did
  // not move between setting it and the end of the run.
  EXPECT_EQ(text("EarnedValue"), "+57");
  EXPECT_TRUE(at("Canvas/GameOverPanel/ResultsCard/NewBest")->activeSelf());
  Shot shot = shoot();
  ASSERT_NE(shot.s, nullptr);
  matchesReference(shot, "results_card_night");
}

// What cost the lives: the kinds the cat met, in order, and what the card
// under the game-over texts then says.
struct LivesLostCase {
  const char* name;
  // These are object names such as "Doggo", not the tags the feedback cases use. Order and repeats
  // count: water before lightning changes what the lightning takes.
  std::vector<const char*> met;  // item kinds by name
  const char* first;
  const char* second;  // "" when one kind took every life
  const char* tip;
};

class LivesLost : public RunLooks, public ::testing::WithParamInterface<LivesLostCase> {};

// Lets the cat meet the listed items one by one, ends the run and reads the card: the causes in
// order, the tip, the pictures, the place, and the tip's contrast.
TEST_P(LivesLost, TheCardUnderTheGameOverTextsSaysWhatCostTheLives) {
  const LivesLostCase& c = GetParam();
  begin(0);
  for (const char* kind : c.met) {
    GameObject* item = nullptr;
    for (GameObject* g : engine.objects())
      if (g->name == kind && g->getComponent<Collider2D>()) item = g;
    ASSERT_NE(item, nullptr) << "no item " << kind;
    // The item is put on the cat and the trigger called directly, so the order of the hits is
    // exactly that of the list and does not depend on scrolling.
    item->setPosition(cat->gameObject()->position());
    cat->onTriggerEnter2D(*item->getComponent<Collider2D>());
    frames(2);
  }
  auto* run = GameControl::instance;
  // This ends the run whatever lives are left. The lives it takes belong to no item: the first
  // case still expects just 4 for the dogs and 1 for the lightning.
  cat->setHP(0);
  for (int i = 0; i < 60 * 6 && !run->gameOver; ++i) {
    frames(1);
    if (GameObject* no = at("Canvas/SaveMePanel/DontSaveMeButton"); no && no->activeInHierarchy())
      no->getComponent<Button>()->pressFromPlayer();
  }
  ASSERT_TRUE(run->gameOver);
  frames(30);
  const std::string card = "Canvas/GameOverPanel/LivesLostCard";
  ASSERT_TRUE(at(card)->activeInHierarchy());
  auto text = [&](const std::string& path) { return at(card + "/" + path)->getComponent<Text>()->text; };
  EXPECT_EQ(text("Cause1/Lives"), c.first);
  // With a single cause the second row must be switched off, not left empty.
  EXPECT_EQ(at(card + "/Cause2")->activeSelf(), *c.second != 0);
  if (*c.second) {
    EXPECT_EQ(text("Cause2/Lives"), c.second);
  }
  EXPECT_EQ(text("Tip"), c.tip);
  // Each cause shows its kind's picture on the backing of its class.
  for (int i = 0; i < (*c.second ? 2 : 1); ++i) {
    std::string row = card + "/Cause" + std::to_string(i + 1);
    std::string line = text("Cause" + std::to_string(i + 1) + "/Lives");
    const ItemKind* kind = nullptr;
    // The card shows titles, so the kind is found again from the start of the line. The colon
    // belongs to the match, so a title that is only the beginning of another cannot be taken for
    // it.
    for (const ItemKind& k : itemKinds())
      if (line.rfind(std::string(k.title) + ":", 0) == 0) kind = &k;
    ASSERT_NE(kind, nullptr) << line;
    EXPECT_EQ(at(row + "/Picture")->getComponent<Image>()->sprite.name, kind->picture);
    EXPECT_EQ(at(row + "/Backing")->getComponent<Image>()->sprite.name,
              catalogue::backingArt(kind->itemClass));
  }
  Rect lost = rectOf(card);
  // Some of these may be absent or hidden at the end of a run; only those on screen can be
  // covered.
  for (const char* other : {"Canvas/GameOverPanel/GameOverText", "Canvas/GameOverPanel/GameOverTitle",
                            "Canvas/GameOverPanel/PlayAgainButton", "Canvas/GameOverPanel/ResultsCard",
                            "Canvas/ButtonMainMenu", "Canvas/ButtonSettings"})
    if (at(other) && at(other)->activeInHierarchy()) {
      EXPECT_FALSE(overlaps(lost, rectOf(other))) << "the card covers " << other;
    }
  EXPECT_GE(lost.x, 0);
  EXPECT_LE(lost.x + lost.w, 1280);
  Shot shot = shoot();
  ASSERT_NE(shot.s, nullptr);
  // Dark letters on the light card: the darkest fiftieth against the brightest tenth.
  Rect tip = rectOf(card + "/Tip");
  std::vector<double> l;
  // Rectangles count y upwards from the bottom, picture rows downwards from the top, hence the
  // flip: a tip at y = 100 and 40 high covers rows 580 to 619.
  for (int y = static_cast<int>(720 - tip.y - tip.h); y < static_cast<int>(720 - tip.y); ++y)
    for (int x = static_cast<int>(tip.x); x < static_cast<int>(tip.x + tip.w); ++x)
      l.push_back(luminance(shot.at(x, y)));
  std::sort(l.begin(), l.end());
  // The usual contrast ratio, (light + 0.05) / (dark + 0.05). Percentiles stand in for the
  // extremes so that a few stray pixels do not decide: of 1000 sorted values it takes l[899] and
  // l[20].
  double contrast = (l[l.size() - 1 - l.size() / 10] + 0.05) / (l[l.size() / 50] + 0.05);
  EXPECT_GE(contrast, 4.5) << c.name;
}

// A dog costs 2 lives, so two dogs make 4. Lightning costs 1, or 3 after water. Milk costs nothing
// and gets no row. In the tie at 2 lives each the dog comes first although the vacuum cleaner was
// met first, so the order of meeting does not settle it.
INSTANTIATE_TEST_SUITE_P(
    Runs, LivesLost,
    ::testing::Values(LivesLostCase{"dogs_then_lightning",
                                    {"Doggo", "Lightning", "Doggo"},
                                    "Doggo: 4 lives",
                                    "Lightning: 1 life",
                                    "Red stars hurt: change lanes early. Milk brings lives back."},
                      LivesLostCase{"lightning_on_a_wet_cat",
                                    {"Water", "Lightning", "Doggo"},
                                    "Lightning: 3 lives",
                                    "Doggo: 2 lives",
                                    "A wet cat takes 3 from lightning: a blow dryer dries it."},
                      LivesLostCase{"dry_lightning_alone",
                                    {"Lightning", "Milk", "Lightning"},
                                    "Lightning: 2 lives",
                                    "",
                                    "A lucky cat shrugs lightning off: catch the clovers."},
                      LivesLostCase{"a_tie_goes_to_the_dog",
                                    {"VacuumCleaner", "Doggo"},
                                    "Doggo: 2 lives",
                                    "Vacuum cleaner: 2 lives",
                                    "Red stars hurt: change lanes early. Milk brings lives back."}),
    [](const ::testing::TestParamInfo<LivesLostCase>& i) { return std::string(i.param.name); });

// The counterpart of LivesLost: the lives go through setHP alone, so there is no cause to name and
// the card must stay hidden even though the game-over panel is up.
TEST_F(RunLooks, NoItemTookALifeNoCard) {
  begin(0);
  auto* run = GameControl::instance;
  cat->setHP(0);
  for (int i = 0; i < 60 * 6 && !run->gameOver; ++i) {
    frames(1);
    if (GameObject* no = at("Canvas/SaveMePanel/DontSaveMeButton"); no && no->activeInHierarchy())
      no->getComponent<Button>()->pressFromPlayer();
  }
  ASSERT_TRUE(run->gameOver);
  frames(2);
  EXPECT_FALSE(at("Canvas/GameOverPanel/LivesLostCard")->activeInHierarchy());
}

}  // namespace pv::test
