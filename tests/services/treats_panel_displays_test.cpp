// What the get-more-treats panel shows around the services: the balance, the
// video button's hint and the outcome notice.

#include "services/treats_panel_displays.h"

#include <gtest/gtest.h>

#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "platform/engine.h"

namespace pv {
namespace {

// Checks the small components that keep the treats panel's texts in step with the game: the
// balance, the hint beside the video button and the outcome notice. A test passes begin a function
// that adds its objects to the panel; begin loads them as a scene and runs the first frame. The
// test then changes the data, the button or the notice and, for the first two, steps the engine
// once more before reading the text.
class TreatsPanelDisplays : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* panel = nullptr;

  // The controller belongs to this test's engine and goes with it, so the shared pointer must not
  // outlive the test.
  void TearDown() override { DataController::instance = nullptr; }

  // The scene keeps its own copy of build. The tests' functions capture local variables by
  // reference, which works because the scene is loaded here, while those locals are alive.
  void begin(const std::function<void()>& build) {
    engine.registerScene("T", [this, build] {
      panel = ui::makeCanvas();
      build();
    });
    engine.loadSceneNow("T");
    engine.step(1 / 60.f);
  }
};

TEST_F(TreatsPanelDisplays, TheBalanceFollowsTheTreatsEveryFrame) {
  DataController* data = nullptr;
  Text* balance = nullptr;
  begin([&] {
    data = createObject("DataController")->addComponent<DataController>();
    DataController::instance = data;
    balance = ui::makeText(panel, "BalanceText", "0", {0, 0}, {100, 40});
    panel->addComponent<TreatsBalance>()->balanceText = Ref<Text>(balance);
  });
  // Goes up, down to zero and up again, so the text must follow a falling balance too. The number
  // is shown as plain digits.
  for (int treats : {1250, 0, 300000}) {
    data->treats = treats;
    engine.step(1 / 60.f);
    EXPECT_EQ(balance->text, std::to_string(treats));
  }
}

TEST_F(TreatsPanelDisplays, TheVideoHintSaysWhyTheButtonIsGrey) {
  Button* watch = nullptr;
  Text* hint = nullptr;
  begin([&] {
    watch = ui::makeButton(panel, "WatchAdsButton", "Watch", {0, 0}, {100, 40});
    hint = ui::makeText(panel, "VideoHintText", "", {0, 0}, {100, 40});
    auto* h = panel->addComponent<VideoHint>();
    h->watchButton = Ref<Button>(watch);
    h->hintText = Ref<Text>(hint);
  });
  struct Case {
    bool ready;
    const char* text;
  };
  // Returns to the unready state at the end, so a hint that changed only once would be caught. The
  // hint follows the button's own interactable flag, with no ad service involved.
  for (Case c : {Case{false, "No video is ready yet.\nTry again in a moment."},
                 Case{true, "Watch it to the end\nfor 500 to 15000 treats."},
                 Case{false, "No video is ready yet.\nTry again in a moment."}}) {
    watch->interactable = c.ready;
    engine.step(1 / 60.f);
    EXPECT_EQ(hint->text, c.text);
  }
}

// A tap puts the notice away and leaves its text; a new start also empties
// it, but the size a failure set stays for the rest of the visit.
TEST_F(TreatsPanelDisplays, ClearingEmptiesTheNoticeAndKeepsItsFontSize) {
  TreatsNotice* outcome = nullptr;
  GameObject* notice = nullptr;
  Text* text = nullptr;
  begin([&] {
    notice = ui::makeGroup(panel, "TreatsNotification");
    // Starts at 26, so the 18 set by told() can be recognised as the failure's size and not the
    // original one.
    text = ui::makeText(notice, "Text", "", {0, 0}, {100, 40}, 26);
    outcome = panel->addComponent<TreatsNotice>();
    outcome->notice = Ref<GameObject>(notice);
    outcome->text = Ref<Text>(text);
  });
  // Puts the notice into the state a failure leaves. It runs before each of the two calls because
  // both hide the notice.
  auto told = [&] {
    notice->setActive(true);
    text->text = "The purchase failed.";
    text->fontSize = 18;
  };
  told();
  outcome->dismiss();
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_EQ(text->text, "The purchase failed.");
  EXPECT_EQ(text->fontSize, 18);
  told();
  // Unlike dismiss, this also empties the text. The size must still be 18 and not go back to 26.
  outcome->clear();
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(text->fontSize, 18);
}

}  // namespace
}  // namespace pv
