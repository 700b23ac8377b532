// Game controllers in the window: a pad plugged in while the game runs is
// opened, its buttons and stick give the game's commands, and unplugging it
// closes it. Driven through SDL's virtual joystick, with no display.

#include "app/desktop/game_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/log.h"

namespace pv::desktop {
namespace {

class GamePadsTest : public ::testing::Test {
 protected:
  Debug::Capture log;  // connect and disconnect lines stay out of the test output
  GamePads pads;
  int device = -1;

  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Plugs in a pad with the usual layout: 15 buttons, 6 axes.
  void plugIn() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();
  }
  // Every command the events waiting now give.
  std::vector<Command> pump() {
    SDL_GameControllerUpdate();
    std::vector<Command> out;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (auto c = pads.handle(e)) out.push_back(*c);
    return out;
  }
  SDL_Joystick* joystick() { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)); }
  std::vector<Command> press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick(), b, 1);
    auto down = pump();
    SDL_JoystickSetVirtualButton(joystick(), b, 0);
    auto up = pump();
    down.insert(down.end(), up.begin(), up.end());
    return down;
  }
  std::vector<Command> stick(Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick(), SDL_CONTROLLER_AXIS_LEFTY, y);
    return pump();
  }
};

TEST_F(GamePadsTest, APadPluggedInLaterIsOpenedAndUnpluggingClosesIt) {
  EXPECT_EQ(pads.open(), 0);
  plugIn();
  EXPECT_EQ(pads.open(), 1);
  SDL_JoystickDetachVirtual(device);
  device = -1;
  pump();
  EXPECT_EQ(pads.open(), 0);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Game controller disconnected"));
}

TEST_F(GamePadsTest, EachButtonGivesItsCommandOncePerPress) {
  plugIn();
  struct Case {
    SDL_GameControllerButton button;
    std::optional<Command> command;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Command::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Command::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Command::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Command::Right},
      {SDL_CONTROLLER_BUTTON_A, Command::Confirm},      {SDL_CONTROLLER_BUTTON_B, Command::Back},
      {SDL_CONTROLLER_BUTTON_START, Command::Pause},    {SDL_CONTROLLER_BUTTON_Y, std::nullopt}};
  for (const Case& c : cases) {
    auto got = press(c.button);
    if (c.command)
      EXPECT_EQ(got, std::vector<Command>{*c.command}) << "button " << c.button;
    else
      EXPECT_TRUE(got.empty()) << "button " << c.button;
  }
}

TEST_F(GamePadsTest, TheStickStepsOncePerPushAndNotAgainUntilItComesBack) {
  plugIn();
  EXPECT_EQ(stick(-30000), std::vector<Command>{Command::Up});
  EXPECT_TRUE(stick(-20000).empty()) << "held up: no second step";
  EXPECT_TRUE(stick(-12000).empty()) << "not yet back in the middle";
  EXPECT_TRUE(stick(0).empty());
  EXPECT_EQ(stick(30000), std::vector<Command>{Command::Down});
  EXPECT_TRUE(stick(2000).empty());
  EXPECT_EQ(stick(-30000), std::vector<Command>{Command::Up});
}

}  // namespace
}  // namespace pv::desktop
