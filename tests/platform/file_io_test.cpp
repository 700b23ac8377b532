// Reading only plain files, within a limit, without waiting; writing through
// a temporary file that is put in place only when every byte is on disk; one
// copy of the game per data folder.

#include "platform/file_io.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/folder_lock.h"

namespace pv {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pawvale-fileio-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::all, ec);
    fs::remove_all(dir, ec);
  }
  void put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir;
};

// Runs `body` in a child process; its exit status, or -1. With
// `unprivileged` the child gives up root first (as user "nobody"), so that
// file permissions hold for it.
int inChild(const std::function<int()>& body, bool unprivileged) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (unprivileged && ::getuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
         ::setresuid(65534, 65534, 65534) != 0))
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(FileIo, OnlyAPlainFileWithinItsLimitIsRead) {
  put(dir / "small", "hello");
  put(dir / "big", std::string(2000, 'x'));
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  fs::create_symlink("gone", dir / "dangling");
  struct Case {
    const char* name;
    fileio::ReadError error;
    const char* line;  // a part of the one line that says why
  };
  for (const Case& c :
       {Case{"small", fileio::ReadError::None, ""}, Case{"missing", fileio::ReadError::Missing, "no file "},
        Case{"dangling", fileio::ReadError::Missing, "no file "},
        Case{"big", fileio::ReadError::TooLarge, "is larger than 1 KiB"},
        Case{"folder", fileio::ReadError::NotPlainFile, "is a folder, not a file"},
        Case{"fifo", fileio::ReadError::NotPlainFile, "is not a plain file (a fifo)"},
        Case{"zero", fileio::ReadError::NotPlainFile, "is not a plain file (a device)"},
        Case{"loop-a", fileio::ReadError::LinkLoop, ": a loop of symbolic links"}}) {
    fileio::ReadError error = fileio::ReadError::Failed;
    auto read = fileio::readPlainFile(dir / c.name, 1024, &error);
    EXPECT_EQ(error, c.error) << c.name;
    if (c.error == fileio::ReadError::None) {
      ASSERT_TRUE(read) << read.why();
      EXPECT_EQ(*read, "hello");
      continue;
    }
    ASSERT_FALSE(read) << c.name;
    EXPECT_NE(read.why().find(c.line), std::string::npos) << c.name << ": " << read.why();
    EXPECT_EQ(read.why().find('\n'), std::string::npos) << c.name;
  }
  // Nothing was moved or replaced by looking.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "loop-a")));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

TEST_F(FileIo, AFileThatMayNotBeReadIsReportedAsSuch) {
  // Root reads any file whatever its mode, so the read is made by a child
  // process that has dropped to an ordinary user.
  put(dir / "secret", "intact");
  fs::permissions(dir / "secret", fs::perms::none);
  fs::permissions(dir, fs::perms::all);
  int status = inChild(
      [&] {
        fileio::ReadError error = fileio::ReadError::None;
        auto read = fileio::readPlainFile(dir / "secret", 1024, &error);
        if (read || error != fileio::ReadError::Denied) return 1;
        if (read.why() != fileio::printable((dir / "secret").string()) + ": permission denied") return 2;
        return fileio::lookAt(dir / "secret") == fileio::ReadError::Denied ? 0 : 3;
      },
      true);
  EXPECT_EQ(status, 0);
  fs::permissions(dir / "secret", fs::perms::owner_read);
  EXPECT_EQ(*fileio::readPlainFile(dir / "secret", 1024), "intact");
}

TEST_F(FileIo, AWrittenFileAppearsWholeAndLeavesNoTemporaryFile) {
  put(dir / "out.txt", "old");
  ASSERT_TRUE(fileio::writeWholeFile(dir / "out.txt", "new bytes"));
  EXPECT_EQ(*fileio::readPlainFile(dir / "out.txt", 1024), "new bytes");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.txt"});

  // Until it is committed the target keeps its old bytes; discarded, nothing stays.
  {
    fileio::OutputFile out;
    ASSERT_TRUE(out.open(dir / "out.txt"));
    out.write("half");
    EXPECT_EQ(*fileio::readPlainFile(dir / "out.txt", 1024), "new bytes");
  }
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.txt"});

  // A header written over the start once the rest is known.
  fileio::OutputFile out;
  ASSERT_TRUE(out.open(dir / "wave"));
  out.write("HEAD-body");
  out.writeAt(0, "head", 4);
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(*fileio::readPlainFile(dir / "wave", 1024), "head-body");
}

TEST_F(FileIo, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directories(dir / "elsewhere");
  put(dir / "elsewhere" / "real", "old");
  fs::create_symlink("elsewhere/real", dir / "link");
  ASSERT_TRUE(fileio::writeWholeFile(dir / "link", "new"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link")));
  EXPECT_EQ(*fileio::readPlainFile(dir / "elsewhere" / "real", 1024), "new");
}

TEST_F(FileIo, AWriteThatFailsIsOneLineAndLeavesNothing) {
  struct Case {
    fs::path target;
    std::string line;
  };
  ASSERT_TRUE(fs::is_character_file("/dev/full"));
  fs::create_directories(dir / "folder");
  // A link of our own to the full device: were it replaced rather than
  // written, the link would go, never the device.
  fs::create_symlink("/dev/full", dir / "full");
  for (const Case& c :
       {Case{dir / "full", "cannot write " + (dir / "full").string() + ": No space left on device"},
        Case{dir / "no-such-folder" / "out.png", "cannot write "}, Case{dir / "folder", "is a folder"}}) {
    auto written = fileio::writeWholeFile(c.target, std::string(100000, 'x'));
    ASSERT_FALSE(written) << c.target;
    EXPECT_NE(written.why().find(c.line), std::string::npos) << written.why();
    EXPECT_EQ(written.why().find('\n'), std::string::npos);
  }
  auto names = namesIn(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "full"}));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "full")));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(Printable, ControlCharactersAreWrittenOut) {
  struct Case {
    std::string text, shown;
  };
  for (const Case& c : {Case{"plain words", "plain words"}, Case{"two\nlines", "two\\x0alines"},
                        Case{"\x1b[2Jcleared", "\\x1b[2Jcleared"}, Case{"del\x7f", "del\\x7f"},
                        Case{"csi \xC2\x9B", "csi \\xc2\\x9b"}, Case{"caf\xC3\xA9", "caf\xC3\xA9"},
                        Case{std::string("nul\0x", 5), "nul\\x00x"}})
    EXPECT_EQ(fileio::printable(c.text), c.shown) << c.shown;
}

TEST(Shortened, CutsAtACharacterAndSaysSo) {
  EXPECT_EQ(fileio::shortened("short", 200), "short");
  EXPECT_EQ(fileio::shortened(std::string(50'000'000, 'a'), 200), std::string(200, 'a') + "...");
  const std::string cats = "\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1";
  EXPECT_EQ(fileio::shortened(cats, 2), "\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1...");
  EXPECT_EQ(fileio::shortened("a\nb\nc", 2), "a\\x0a...");
}

TEST_F(FileIo, ASecondCopyFindsTheFolderTaken) {
  FolderLock first, second;
  ASSERT_EQ(first.take(dir), FolderLock::Outcome::Held);
  std::string why;
  EXPECT_EQ(second.take(dir, &why), FolderLock::Outcome::Taken);
  EXPECT_EQ(why, "the game is already open with the data folder " + dir.string() + "; close that copy first");
  EXPECT_FALSE(second.held());
  // Another process finds it taken too.
  EXPECT_EQ(inChild([&] { return FolderLock().take(dir) == FolderLock::Outcome::Taken ? 0 : 1; }, false), 0);
  first.release();
  EXPECT_EQ(second.take(dir), FolderLock::Outcome::Held);
}

}  // namespace
}  // namespace pv
