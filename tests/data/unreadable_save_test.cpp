// A save file that is there but cannot be read as a file of the game: one the
// game may not read, a loop of links, a fifo, a device. The first two may be
// intact and stay as they are; the others are no save and go aside. None of
// them hangs the game or is read without bound.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/game_data.h"
#include "data/save_file.h"
#include "platform/folder_lock.h"
#include "platform/log.h"

namespace pv {
namespace {

using test::DataDirTest;
using test::readBytes;
using test::writeBytes;

std::vector<std::uint8_t> saveWith(int treats) {
  GameData g;
  g.treats = treats;
  g.skins.resize(catalogue::skinEntries.size());
  g.backgrounds.resize(catalogue::backgroundEntries.size());
  g.pickups.resize(catalogue::pickupEntries.size());
  return savedata::serialize(g);
}

std::string allNotices(DataController& d) {
  std::string all;
  for (auto& n : d.takeSaveNotices()) all += n + "|";
  return all;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != FolderLock::kFileName) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` in a child process that has given up root first (as user
// "nobody"), so that file permissions hold for it; the child's exit status.
int asNobody(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                            ::setresuid(65534, 65534, 65534) != 0))
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

using UnreadableSave = DataDirTest;

TEST_F(UnreadableSave, ALoopOfLinksIsReportedAndNotReplaced) {
  std::filesystem::create_symlink("data.loop", dataFile());
  std::filesystem::create_symlink("data", dir / "data.loop");
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  const std::string notices = allNotices(*d);
  EXPECT_NE(notices.find("is a loop of symbolic links. It was left as it is"), std::string::npos) << notices;
  d->treats = 50;
  d->saveToFile();
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dataFile())));
  EXPECT_EQ(std::filesystem::read_symlink(dataFile()), "data.loop");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"data", "data.loop"}));
  EXPECT_TRUE(allNotices(*d).empty());  // said once, at the start
}

TEST_F(UnreadableSave, AFileThatIsNoPlainFileGoesAsideWithoutBeingRead) {
  // A fifo would hang a reader that waits for a writer, a device would never
  // end: each is refused at once and kept aside like a damaged file.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  for (const Case& c :
       {Case{"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        Case{"/dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }}}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeBytes(dir / "data.previous", saveWith(77));
    c.make(dataFile());
    Engine engine;
    runStartScene(engine);
    DataController* d = DataController::instance;
    EXPECT_EQ(d->treats, 77) << c.what;
    const std::string notices = allNotices(*d);
    EXPECT_NE(notices.find("restored from the previous save"), std::string::npos)
        << c.what << ": " << notices;
    bool keptAside = false;
    for (auto& name : namesIn(dir)) keptAside = keptAside || name.rfind("data.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside) << c.what;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dataFile()))) << c.what;
  }
}

TEST_F(UnreadableSave, ASaveTheGameMayNotReadStaysWhereItIs) {
  // Root reads any file, so the game runs in a child process as "nobody".
  writeBytes(dataFile(), saveWith(1448));
  writeBytes(dir / "data.previous", saveWith(5));
  std::filesystem::permissions(dataFile(), std::filesystem::perms::none);
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  const auto before = namesIn(dir);
  int status = asNobody([&] {
    Engine engine;
    runStartScene(engine);
    DataController* d = DataController::instance;
    if (!d || d->treats != 0) return 1;
    const std::string notices = allNotices(*d);
    if (notices.find("The game may not read your save file") == std::string::npos) return 2;
    d->treats = 3;
    d->saveToFile();  // nothing goes over it
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(namesIn(dir), before);
  std::filesystem::permissions(dataFile(), std::filesystem::perms::owner_read);
  EXPECT_EQ(readBytes(dataFile()), saveWith(1448));
}

TEST_F(UnreadableSave, ADataFolderTheGameMayNotReadIsNoNewPlayer) {
  writeBytes(dataFile(), saveWith(1448));
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  int status = asNobody([&] {
    Engine engine;
    runStartScene(engine);
    DataController* d = DataController::instance;
    if (!d) return 1;
    const std::string notices = allNotices(*d);
    return notices.find("The game may not read its data folder") != std::string::npos ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  EXPECT_EQ(readBytes(dataFile()), saveWith(1448));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"data"});
}

TEST_F(UnreadableSave, TemporaryFilesStayWhileAnotherCopyHoldsTheFolder) {
  // The other copy's save in progress is not a leftover.
  dataFolderLock::release();
  FolderLock other;
  ASSERT_EQ(other.take(dir), FolderLock::Outcome::Held);
  writeBytes(dir / "data.tmp-AbC123", {1});
  writeBytes(dir / "data.previous.tmp-Q1w2E3", {2});
  Engine engine;
  runStartScene(engine);
  EXPECT_TRUE(std::filesystem::exists(dir / "data.tmp-AbC123"));
  EXPECT_TRUE(std::filesystem::exists(dir / "data.previous.tmp-Q1w2E3"));
}

}  // namespace
}  // namespace pv
