#include "app/desktop/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace pv::desktop {
namespace {

// Whatever the machine has, opening ends with a running device or a silent
// one; asking for a driver that does not exist lands on the silent one.
TEST(AudioDevice, FallsBackToSilenceWhenNoDriverWorks) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    AudioDevice device;
    EXPECT_TRUE(device.open());
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(device.isSilent());
    EXPECT_EQ(device.driver(), "dummy");
    float gain = 0;
    device.withMixer([&](sound::Mixer& m) {
      m.masterGain = 0.5f;
      gain = m.masterGain;
    });
    EXPECT_FLOAT_EQ(gain, 0.5f);
    device.close();
    EXPECT_FALSE(device.isOpen());
  }
  ::unsetenv("SDL_AUDIODRIVER");
  SDL_Quit();
}

TEST(AudioDevice, OpensTheDummyDriverWhenAskedFor) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    AudioDevice device;
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_TRUE(device.isSilent());
    EXPECT_TRUE(device.open());  // a second open keeps the device
  }
  ::unsetenv("SDL_AUDIODRIVER");
  SDL_Quit();
}

}  // namespace
}  // namespace pv::desktop
