// The script runner on the placeholder scenes: every step, delivered the way a
// player's input is, and failures that name their line.

#include "app/headless/script.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/headless/headless_game.h"
#include "app/headless/scene_dump.h"
#include "content/placeholder_scenes.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace pv::headless {
namespace {

// Gives each test a fresh game on the placeholder scene. Scripts run one after another within a
// test continue in that same game, so frame counts, probe counters and the active scene carry
// over.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Goes first so that the game starts on reset services, not on ones an earlier test changed,
    // such as the ad readiness.
    local::resetLocalServices();
    RunOptions o;
    o.headless = true;
    o.startScene = content::kPlaceholderScene;
    game = std::make_unique<HeadlessGame>(o);
    auto started = game->start();
    ASSERT_TRUE(started) << started.why();
  }

  // Runs a script; "" when it finished, else "LINE: why".
  std::string run(const std::string& text) {
    Script script;
    Script::Failure f;
    // A script is parsed whole before its first step runs, so a parse failure leaves the game
    // untouched; the prefix keeps it apart from a failure while running.
    if (!Script::parse(text, script, f)) return "parse " + std::to_string(f.line) + ": " + f.why;
    Debug::Capture quiet;
    if (script.run(*game, f) == Script::Outcome::Finished) return "";
    return std::to_string(f.line) + ": " + f.why;
  }

  std::string text(const std::string& path) {
    GameObject* go = game->engine().find(path);
    Text* t = go ? go->getComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Reads a debug field of a behaviour on or below Canvas/Probe; the first one with that name
  // wins. Values come as text, so a count is compared with "2", not 2. Canvas/Probe must exist at
  // the time of the call.
  std::string probe(const std::string& field) {
    for (auto* b : game->engine().find("Canvas/Probe")->getComponentsInChildren<Behaviour>())
      for (auto& [name, value] : b->debugFields())
        if (name == field) return value;
    return "<none>";
  }

  std::unique_ptr<HeadlessGame> game;
};

TEST_F(ScriptRun, PressingTheButtonEndsInTheSecondScene) {
  EXPECT_EQ(run("press LoadSecondButton\nscene Second\nexpect Canvas/Title text \"Second scene\"\n"), "");
  EXPECT_EQ(game->engine().activeScene(), "Second");
}

TEST_F(ScriptRun, InputArrivesAtTheStartOfTheNextFrame) {
  EXPECT_EQ(run("toggle TestToggle on\n"
                "expect TestToggle isOn false\n"  // not delivered yet
                "frames 1\n"
                "expect TestToggle isOn true\n"
                "expect LastChange text \"toggle on\"\n"),
            "");
}

// One step and the text it should leave in LastChange; an empty text means the bound operation did
// not run.
struct ValueCase {
  const char* name;
  const char* steps;
  const char* lastChange;  // what the bound operation wrote
};
// GoogleTest prints a parameter through this; without it, the struct's raw bytes would be shown.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class PlayerValues : public ScriptRun, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PlayerValues, RunTheBoundOperation) {
  EXPECT_EQ(run(std::string(GetParam().steps) + "\nframes 1\n"), "");
  EXPECT_EQ(text("LastChange"), GetParam().lastChange);
}

// TestToggle starts off, so switching it off changes nothing and LastChange stays empty. The
// slider's upper end is 10, so 99 arrives as 10. The row names become part of the test names,
// which allow just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, PlayerValues,
                         ::testing::Values(ValueCase{"toggle_on", "toggle TestToggle on", "toggle on"},
                                           ValueCase{"toggle_unchanged", "toggle TestToggle off", ""},
                                           ValueCase{"slider", "slider TestSlider 7", "slider 7"},
                                           ValueCase{"slider_clamped", "slider TestSlider 99", "slider 10"},
                                           ValueCase{"dropdown", "dropdown TestDropdown 2", "dropdown 2"},
                                           ValueCase{"by_path", "slider Canvas/TestSlider 1", "slider 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
  const char* name;
  const char* script;
  const char* failure;  // "LINE: why" (a prefix)
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailingSteps : public ScriptRun, public ::testing::WithParamInterface<FailCase> {};

// The result is cut to the length of the expected text, so a row can give just the start: "1: no
// object" also matches the longer message that names the object.
TEST_P(FailingSteps, NameTheirLineAndWhy) {
  std::string got = run(GetParam().script);
  EXPECT_EQ(got.substr(0, std::string(GetParam().failure).size()), GetParam().failure) << got;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingSteps,
    ::testing::Values(
        FailCase{"missing_object", "frames 1\npress NoSuchButton\nframes 1\n",
                 "2: no object \"NoSuchButton\""},
        FailCase{"missing_at_the_end", "press NoSuchButton\n", "1: no object"},
        FailCase{"inside_inactive", "press HiddenButton\nframes 1\n",
                 "1: \"Canvas/HiddenPanel/HiddenButton\" is inside an inactive object"},
        FailCase{"not_interactable", "press ButtonDown\nframes 1\n",
                 "1: \"Canvas/ButtonDown\" is not interactable"},
        FailCase{"not_a_button", "press Canvas/Title\n", "1: \"Canvas/Title\" has no button"},
        FailCase{"ambiguous", "expect Text text Next\n", "1: \"Text\" names several objects"},
        FailCase{"wrong_text", "# a comment\n\nexpect Canvas/Title text Other\n",
                 "3: Canvas/Title text is \"Pawvale\""},
        FailCase{"wrong_position", "expect Cat position 6,0,0\n", "1: Cat position is -6,0,0"},
        FailCase{"no_option", "dropdown TestDropdown 3\nframes 1\n", "1: \"TestDropdown\" has 3 options"},
        FailCase{"until_times_out", "until LastChange text never 0.5\n",
                 "1: Canvas/LastChange text is \"\" after 0.5 s"},
        FailCase{"unknown_scene", "scene Nowhere\n", "1: there is no scene \"Nowhere\""},
        FailCase{"scene_never_comes", "scene Second\n", "1: still in scene \"Placeholder\" after 10 s"},
        FailCase{"nothing_to_buy", "store approve\nframes 1\n", "1: no purchase is waiting"},
        FailCase{"no_video", "ad finished\nframes 1\n", "1: no video is being shown"},
        FailCase{"no_picker", "invite cancel\nframes 1\n", "1: no friend picker is open"},
        FailCase{"unknown_step", "frames 1\njump high\n", "parse 2: unknown step \"jump\""},
        FailCase{"malformed_number", "wait soon\n", "parse 1: \"soon\" is not a number of seconds"},
        FailCase{"malformed_colour", "expect Title color 1,0\n", "parse 1: a colour is r,g,b or r,g,b,a"},
        FailCase{"malformed_flag", "expect Cat active yes\n", "parse 1: active is true or false"},
        FailCase{"unknown_property", "expect Cat size 1\n", "parse 1: unknown property \"size\""},
        FailCase{"missing_argument", "press\n", "parse 1: usage: press NAME_OR_PATH"},
        FailCase{"open_quote", "expect Title text \"Pawvale\n", "parse 1: missing closing quote"},
        FailCase{"bad_reason", "store fail Sunspots\n", "parse 1: unknown failure reason \"Sunspots\""},
        FailCase{"huge_wait", "wait 1e12\n", "parse 1: at most 86400 seconds in one step"}),
    [](const auto& info) { return std::string(info.param.name); });

// The active property takes the parents into account: HiddenButton is inactive because HiddenPanel
// is, though its own flag is on, as the dump test shows. A position may leave out z.
TEST_F(ScriptRun, ExpectComparesEveryProperty) {
  EXPECT_EQ(run("expect Cat active true\n"
                "expect HiddenPanel active false\n"
                "expect HiddenButton active false\n"
                "expect Cat sprite cat_ginger_idle\n"
                "expect Cat position -6,0\n"
                "expect Cat color 1,1,1,1\n"
                "expect Canvas/Title fontSize 48\n"
                "expect Canvas/LoadSecondButton position 0,-100\n"
                "expect LoadSecondButton interactable true\n"
                "expect ButtonDown interactable false\n"
                "expect TestToggle isOn false\n"
                "expect TestSlider value 5.0004\n"  // within the tolerance
                "expect TestDropdown value 0\n"
                "expect Canvas/LoadSecondButton/Text text Next\n"),
            "");
}

// The second script splits its literal after \xBF because f is a hex digit and would be read as
// part of the escape; p in press is not, so the first needs no split. An rfind from 0 that returns
// 0 means the message starts with that text.
TEST_F(ScriptRun, AByteOrderMarkBeforeTheFirstStepIsSkipped) {
  EXPECT_EQ(run("\xEF\xBB\xBFpress LoadSecondButton\nscene Second\n"), "");
  EXPECT_EQ(game->engine().activeScene(), "Second");
  // Anywhere else it is part of a word.
  EXPECT_EQ(run("frames 1\n\xEF\xBB\xBF"
                "frames 1\n")
                .rfind("parse 2: unknown step \"\xEF\xBB\xBF"
                       "frames\"",
                       0),
            0u);
}

TEST_F(ScriptRun, QuotedValuesKeepSpacesQuotesAndLineBreaks) {
  game->engine().find("LastChange")->getComponent<Text>()->text = "say \"hi\"\nthere";
  EXPECT_EQ(run("expect LastChange text \"say \\\"hi\\\"\\nthere\"  # trailing comment\n"), "");
}

// A key whose button is not interactable is passed over without failing the script, whereas "press
// ButtonDown" is an error.
TEST_F(ScriptRun, KeysPressTheirButtonOnlyWhenItCanBePressed) {
  EXPECT_EQ(run("key up\nkey up\nkey down\nkey pause\nframes 2\n"), "");
  EXPECT_EQ(probe("upPresses"), "2");
  EXPECT_EQ(probe("downPresses"), "0");  // ButtonDown is not interactable
}

// The first tap lies outside the button and just raises the touch counters. The second hits its
// middle: (490 + 790) / 2 = 640 and (215 + 305) / 2 = 260. The counters are read before it, while
// the placeholder scene is still active.
TEST_F(ScriptRun, TapsReachTheGameAndTheInterface) {
  // LoadSecondButton covers x 490..790, y 215..305 of the 1280×720 view.
  EXPECT_EQ(run("tap 100 100\nframes 3\n"), "");
  EXPECT_EQ(probe("touchesBegan"), "1");
  EXPECT_EQ(probe("touchesEnded"), "1");
  EXPECT_EQ(game->engine().activeScene(), content::kPlaceholderScene);
  EXPECT_EQ(run("tap 640 260\nscene Second\n"), "");
}

TEST_F(ScriptRun, ATapBeginsOnOneFrameAndEndsOnTheNext) {
  Script script;
  Script::Failure f;
  ASSERT_TRUE(Script::parse("tap 100 100\n", script, f)) << f.why;
  // The run goes on until the tap is delivered, so two frames pass though the script has no frame
  // step.
  ASSERT_EQ(script.run(*game, f), Script::Outcome::Finished);
  // The run delivered both halves: began, then ended one frame later.
  EXPECT_EQ(game->framesRun(), 2);
  EXPECT_EQ(probe("touchesEnded"), "1");
  game->frame();
  EXPECT_EQ(game->engine().touches().size(), 0u);
}

// Each swipe is a touch of its own, so three swipes give three begins. A quarter of the 720 pixel
// high view is 180 pixels.
TEST_F(ScriptRun, SwipesGoAQuarterOfTheScreenUpOrDown) {
  EXPECT_EQ(run("swipe up\nswipe down\nswipe up\nframes 1\n"), "");
  EXPECT_EQ(probe("swipesUp"), "2");
  EXPECT_EQ(probe("swipesDown"), "1");
  EXPECT_EQ(probe("touchesBegan"), "3");
}

// A touch outlives the script that began it, so the second script can move and end it. y grows
// upwards: going from 300 to 500 counts as a swipe up.
TEST_F(ScriptRun, AHeldTouchIsStationaryUntilItEnds) {
  EXPECT_EQ(run("touch began 300 300\nframes 3\n"), "");
  ASSERT_EQ(game->engine().touches().size(), 1u);
  EXPECT_EQ(game->engine().touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(run("touch moved 300 500\ntouch ended 300 500\nframes 3\n"), "");
  EXPECT_EQ(probe("swipesUp"), "1");
  EXPECT_EQ(game->engine().touches().size(), 0u);
}

// A single frame both delivers the press and makes BackButton active, and until stops there.
TEST_F(ScriptRun, UntilRunsOnlyAsLongAsNeeded) {
  EXPECT_EQ(run("press LoadSecondButton\nuntil Canvas/BackButton active true\n"), "");
  EXPECT_EQ(game->framesRun(), 1);
}

// A frame is 1/60 s: 0.5 s takes 30 frames, and the 3 that follow make 33.
TEST_F(ScriptRun, WaitCountsFramesOfTheFixedFrameTime) {
  EXPECT_EQ(run("wait 0.5\nframes 3\n"), "");
  EXPECT_EQ(game->framesRun(), 33);
}

TEST_F(ScriptRun, AdAnswersReachTheStandIn) {
  EXPECT_EQ(run("ad ready\nframes 1\n"), "");
  EXPECT_TRUE(local::localAds().isReady("rewardedVideo"));
  EXPECT_EQ(run("ad notready\nframes 1\n"), "");
  EXPECT_FALSE(local::localAds().isReady("rewardedVideo"));
}

TEST_F(ScriptRun, AFrameBudgetStopsTheScript) {
  game->setFrameBudget(5);
  Script script;
  Script::Failure f;
  ASSERT_TRUE(Script::parse("wait 1\npress LoadSecondButton\n", script, f)) << f.why;
  EXPECT_EQ(script.run(*game, f), Script::Outcome::Stopped);
  EXPECT_EQ(f.line, 1);
  EXPECT_EQ(game->framesRun(), 5);
}

TEST_F(ScriptRun, TheDumpListsTheSceneAndTheKeptAliveObjects) {
  EXPECT_EQ(run("frames 1\n"), "");
  auto dump = sceneDump(game->engine());
  EXPECT_EQ(dump["scene"], "Placeholder");
  std::vector<std::string> paths;
  for (auto& o : dump["objects"]) paths.push_back(o["path"]);
  for (const char* want :
       {"Keeper", "Canvas", "Canvas/LoadSecondButton", "Canvas/HiddenPanel/HiddenButton", "Cat"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), want), paths.end()) << want;
  // These checks apply just to objects that are found, so the list above must name all three, or a
  // missing one would pass unseen.
  for (auto& o : dump["objects"]) {
    if (o["path"] == "Cat") {
      EXPECT_EQ(o["sprite"]["sprite"], "cat_ginger_idle");
      EXPECT_EQ(o["position"], nlohmann::ordered_json::array({-6.0, 0.0, 0.0}));
    }
    if (o["path"] == "Keeper") {
      EXPECT_EQ(o["keptAlive"], true);
      EXPECT_EQ(o["behaviours"][0]["fields"]["lastScene"], "Placeholder");
    }
    if (o["path"] == "Canvas/HiddenPanel/HiddenButton") {
      EXPECT_EQ(o["activeSelf"], true);
      EXPECT_EQ(o["activeInHierarchy"], false);
    }
  }
}

// A # starts a comment even in the middle of a bare word, but not inside quotes, and a pair of
// quotes with nothing between them is still a word.
TEST(Words, SplitLikeTheScriptLanguageSays) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
    const char* error;
  };
  const Case cases[] = {
      {"press  A\t B", {"press", "A", "B"}, ""},
      {"expect HPAmount text \" 4\"", {"expect", "HPAmount", "text", " 4"}, ""},
      {"x \"a \\\"b\\\"\\nc\"", {"x", "a \"b\"\nc"}, ""},
      {"x \"\"", {"x", ""}, ""},
      {"x \"#1\" # rest", {"x", "#1"}, ""},
      {"x a#b", {"x", "a"}, ""},
      {"   # only a comment", {}, ""},
      {"x \"open", {}, "missing closing quote"},
      {"x \"a\"b", {}, "a closing quote must end the word"},
  };
  for (const Case& c : cases) {
    auto words = splitWords(c.line);
    EXPECT_EQ(words.why(), c.error) << c.line;
    EXPECT_EQ(words.ok(), std::string(c.error).empty()) << c.line;
    if (words) {
      EXPECT_EQ(*words, c.words) << c.line;
    }
  }
}

}  // namespace
}  // namespace pv::headless
