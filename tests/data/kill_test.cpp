#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/game_data.h"

namespace pv {
namespace {

using test::readBytes;

using KillDuringSave = test::DataDirTest;

// Treats in the save file, or -1 when there is none yet (-2 when it does not
// read, which no save holds).
int savedTreats(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) return -1;
  Result<GameData> g = savedata::deserialize(readBytes(file), GameData{});
  if (!g) {
    ADD_FAILURE() << file.string() << ": " << g.why();
    return -2;
  }
  return g->treats;
}

// A child saves over and over, telling us each save it finished; once it has
// finished its first save of the round we kill it at a random moment, so every
// kill lands among real saves however slow the disk is. The file must then
// hold the last finished save or the one after it, and nothing else.
TEST_F(KillDuringSave, LeavesEitherTheOldOrTheNewProgress) {
  std::mt19937 rng(20260601);
  std::uniform_int_distribution<int> pause(0, 40000);  // microseconds
  int confirmed = -1;
  int inBetween = 0;
  for (int round = 0; round < 100; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      DataController d;
      catalogue::applyCatalogue(d);
      d.friendsInvitedThisWeek->add("friend", DateTime::fromCivil(2026, 1, 1));
      int n = std::max(savedTreats(dataFile()), 0);  // the first save holds 1
      for (;;) {
        ++n;
        d.treats = n;
        d.totalTreats = n;
        d.musicPacks->set("calmMusic", n % 2 == 0);
        d.saveToFile();
        if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(1);
      }
    }
    ::close(fds[1]);
    int n;
    ASSERT_EQ(::read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "round " << round;
    confirmed = n;
    ::usleep(static_cast<useconds_t>(pause(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (::read(fds[0], &n, sizeof n) == sizeof n) confirmed = n;
    ::close(fds[0]);

    int onDisk = -2;
    ASSERT_NO_THROW(onDisk = savedTreats(dataFile())) << "round " << round;
    EXPECT_TRUE(onDisk == confirmed || onDisk == confirmed + 1)
        << "round " << round << ": file holds " << onDisk << ", last finished save " << confirmed;
    if (onDisk == confirmed + 1) ++inBetween;
    confirmed = std::max(confirmed, onDisk);
  }
  std::cout << "saves: " << confirmed << ", kills between rename and report: " << inBetween << "\n";
}

}  // namespace
}  // namespace pv
