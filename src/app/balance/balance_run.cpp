#include "app/balance/balance_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/balance/balance_player.h"
#include "app/balance/balance_report.h"
#include "app/headless/progress.h"
#include "data/difficulties.h"
#include "platform/file_io.h"

extern char** environ;

namespace pv::balance {

namespace fs = std::filesystem;

namespace {

// Keeps an error message on one line; text without a newline comes back whole.
std::string firstLine(std::string s) {
  auto nl = s.find('\n');
  if (nl != std::string::npos) s.resize(nl);
  return s;
}

// "all", or numbers of the list separated by commas ("0,2").
bool parseChoice(const std::string& text, int count, std::vector<int>& out) {
  // Duplicates are dropped and the typed order is kept: with a count of 3, "2,0,2" gives 2, 0.
  out.clear();
  if (text == "all") {
    for (int i = 0; i < count; ++i) out.push_back(i);
    return true;
  }
  std::stringstream ss(text);
  for (std::string part; std::getline(ss, part, ',');) {
    char* end = nullptr;
    long v = std::strtol(part.c_str(), &end, 10);
    // strtol reads an empty part as 0 with nothing left over, so emptiness needs its own test. The
    // test of *end refuses "1x", and a number too big for a long is clamped and then fails the
    // range test.
    if (part.empty() || *end || v < 0 || v >= count) return false;
    if (std::find(out.begin(), out.end(), static_cast<int>(v)) == out.end())
      out.push_back(static_cast<int>(v));
  }
  // getline yields no empty part after a final comma, so "0," is only caught here. An empty text
  // leaves `out` empty, and the && then keeps back() from being called on it.
  return !out.empty() && text.back() != ',';
}

// One child's share of a setting: `runs` runs played one after the other. `player` counts from 0
// again in each setting.
struct Job {
  int difficulty, spawnMode, player, runs;
  std::uint64_t seed;
};

// A started child. It has no destructor, so whoever drops an entry must first close `fd` and wait
// for `pid`, as endPlayer and the interrupt branch of playAll do.
struct Running {
  Job job;
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // a line not yet complete
  int lines = 0;
  // Takes the child's standard error; its last line becomes the reason when the player fails.
  fs::path log;
};

// A temporary folder for the players' data, removed at the end.
struct WorkDir {
  fs::path path;
  WorkDir() {
    // mkdtemp writes the real name over the X's, so it needs a string it may change. If it fails,
    // `path` stays empty, which runBalance tests.
    std::string pattern = (fs::temp_directory_path() / "pawvale-balance-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~WorkDir() {
    // The error_code form keeps remove_all from throwing out of a destructor.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// Starts one child for r.job and fills in r.pid and r.fd. r.log must be set before the call. On
// success the caller owns the read end of the pipe and the child; on failure both pipe ends are
// closed again.
Result<> start(Running& r, const fs::path& self, const fs::path& dataDir, const fs::path& save,
               double maxRunMinutes) {
  int fds[2];
  if (pipe(fds) != 0) return fail("cannot make a pipe");
  std::vector<std::string> args = {self.string(),
                                   "balance-player",
                                   "--difficulty",
                                   std::to_string(r.job.difficulty),
                                   "--spawn-mode",
                                   std::to_string(r.job.spawnMode),
                                   "--seed",
                                   std::to_string(r.job.seed),
                                   "--runs",
                                   std::to_string(r.job.runs),
                                   "--max-run-minutes",
                                   std::to_string(maxRunMinutes),
                                   "--data-dir",
                                   dataDir.string()};
  if (!save.empty()) {
    args.push_back("--save");
    args.push_back(save.string());
  }
  // These pointers lead into the strings of `args`, so `args` must not change from here until the
  // spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in this order: the pipe's write end must become standard output
  // before the original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, r.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // posix_spawn returns the error number instead of setting errno, hence strerror(rc) below.
  int rc = posix_spawn(&r.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end, or the pipe would never report end of file
  // after the child has gone.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return fail("cannot start a player: " + std::string(std::strerror(rc)));
  }
  r.fd = fds[0];
  return {};
}

// Ctrl-C or a TERM: the players stop, the temporary folder goes, no report.
volatile std::sig_atomic_t interrupted = 0;
// Only sets the flag, since little else is allowed in a signal handler; playAll looks at it on
// each turn of its loop.
void onInterrupt(int) { interrupted = 1; }

// Blank lines are passed over, and a file that cannot be opened gives an empty string.
std::string lastLineOf(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// The settings' difficulties by the numbers saves keep: "0 Easy, 1 Normal, ...".
int difficultyCount() { return static_cast<int>(difficulties().size()); }
std::string difficultyChoices() {
  std::string out;
  // By saved number (0 up, one per row), whatever the drop-down's order.
  for (int d = 0; d < difficultyCount(); ++d)
    if (const Difficulty* level = difficultyFor(d))
      out += (d ? ", " : "") + std::to_string(d) + " " + level->name;
  return out;
}

// What `pawvale balance` was asked to do.
struct BalanceOptions {
  int runs = 200, jobs = 0, playerRuns = 60;
  double maxRunMinutes = 20;
  bool splitPlayers = false;
  // Both choice texts are expanded by parseChoice into the number lists at the end of this struct.
  std::string difficultyText = "all", spawnText = "0", outDir = "balance-report", save;
  std::uint64_t seed = 1;
  std::vector<int> difficulties, spawnModes;
};

// Reads the command line into `o`; an exit code when the command ends here
// (--help, or an option it cannot use).
std::optional<int> parseBalanceOptions(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err, BalanceOptions& o) {
  CLI::App app{
      "The balance report: many autoplay runs per setting, summed up as an HTML page with plots and CSV.",
      "pawvale balance"};
  app.get_formatter()->column_width(34);
  app.add_option("--runs", o.runs, "Runs per setting (default 200)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--difficulty", o.difficultyText,
                 difficultyChoices() + ": one, a list (0,2) or all (default)")
      ->type_name("D|all");
  app.add_option("--spawn-mode", o.spawnText, "0 scattered (default), 1 neat columns, or all")
      ->type_name("M|all");
  app.add_option("--jobs", o.jobs, "Players played at once (default: half the cores)")
      ->type_name("J")
      ->check(CLI::Range(1, 256));
  app.add_option("--out", o.outDir, "Folder of the report (default balance-report)")->type_name("DIR");
  app.add_option("--save", o.save, "Every player starts from this save file (default: a new player)")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--player-runs", o.playerRuns, "Runs one player plays, one after the other (default 60)")
      ->type_name("N")
      ->check(CLI::Range(1, 100000));
  app.add_option("--max-run-minutes", o.maxRunMinutes,
                 "A run this long is left (default 20; Zen never ends one)")
      ->type_name("MIN")
      ->check(CLI::Range(0.1, 1000.0));
  app.add_option("--seed", o.seed, "The first player's seed; the others follow (default 1)")->type_name("N");
  app.add_flag("--split-players", o.splitPlayers,
               "Plays a player longer than its share of the work as several shorter ones (more players "
               "per setting: keeps every job busy, but changes the report)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e, out, err);
    err << "pawvale balance: " << firstLine(e.what()) << " (see pawvale balance --help)\n";
    return 2;
  }
  if (!parseChoice(o.difficultyText, difficultyCount(), o.difficulties)) {
    err << "pawvale balance: --difficulty: 0 to " << difficultyCount() - 1
        << ", a list such as 0,2, or all\n";
    return 2;
  }
  if (!parseChoice(o.spawnText, kSpawnModes, o.spawnModes)) {
    err << "pawvale balance: --spawn-mode: 0, 1, 0,1 or all\n";
    return 2;
  }
  return std::nullopt;
}

// About how many minutes a player's runs take: a run of endless lives is left
// at --max-run-minutes; the others end by game over after two or three.
double estimatedMinutes(const Job& job, const BalanceOptions& o) {
  const Difficulty* d = difficultyFor(job.difficulty);
  bool endless = d && d->lives >= 1000;
  return (endless ? o.maxRunMinutes : std::min(o.maxRunMinutes, 2.5)) * job.runs;
}

// Players of the same number share a seed across settings, so the settings
// are compared on the same luck. The longest work starts first, so no long
// player is left to play on its own at the end. With --split-players a player
// longer than a third of one job's share of the work is played as several,
// numbered and seeded after the setting's others.
std::deque<Job> playerJobs(const BalanceOptions& o) {
  std::vector<Job> jobs;
  for (int d : o.difficulties)
    for (int m : o.spawnModes)
      for (int p = 0, left = o.runs; left > 0; ++p, left -= o.playerRuns)
        jobs.push_back({d, m, p, std::min(left, o.playerRuns), o.seed + static_cast<std::uint64_t>(p)});
  if (o.splitPlayers && o.jobs > 0) {
    double total = 0;
    for (const Job& j : jobs) total += estimatedMinutes(j, o);
    // Pieces of a third of a job's share at most, so the last ones to start
    // still end close together.
    double share = total / o.jobs / 3;
    std::vector<Job> split;
    std::map<std::pair<int, int>, int> nextPlayer;
    for (const Job& j : jobs)
      nextPlayer[{j.difficulty, j.spawnMode}] =
          std::max(nextPlayer[{j.difficulty, j.spawnMode}], j.player + 1);
    for (const Job& j : jobs) {
      int parts = std::min(j.runs, static_cast<int>(std::ceil(estimatedMinutes(j, o) / share - 1e-9)));
      if (parts <= 1) {
        split.push_back(j);
        continue;
      }
      for (int k = 0; k < parts; ++k) {
        Job part = j;
        part.runs = j.runs / parts + (k < j.runs % parts ? 1 : 0);
        if (k > 0) {
          part.player = nextPlayer[{j.difficulty, j.spawnMode}]++;
          part.seed = o.seed + static_cast<std::uint64_t>(part.player);
        }
        split.push_back(part);
      }
    }
    jobs = std::move(split);
  }
  std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) {
    return estimatedMinutes(a, o) > estimatedMinutes(b, o);
  });
  return {jobs.begin(), jobs.end()};
}

// What every player is started with.
struct PlayerPlaces {
  fs::path self;  // the game's own binary
  fs::path work;  // the temporary folder
  fs::path save;  // the save every player starts from, or none
};

// Starts players from the queue until `jobs` play at once; false when one cannot start.
bool startPlayers(std::deque<Job>& queue, std::vector<Running>& running, const BalanceOptions& o,
                  const PlayerPlaces& at, std::ostream& err) {
  std::error_code ec;
  while (!queue.empty() && static_cast<int>(running.size()) < o.jobs) {
    Running r;
    // The job leaves the queue before it is started, so one that cannot start is not tried again.
    r.job = queue.front();
    queue.pop_front();
    // Difficulty, spawn mode and player number together are unique, because parseChoice drops
    // duplicates. Each child thus gets its own data folder and log, such as "1-0-3" and
    // "1-0-3.log".
    std::string name = std::to_string(r.job.difficulty) + "-" + std::to_string(r.job.spawnMode) + "-" +
                       std::to_string(r.job.player);
    fs::path dir = at.work / name;
    fs::create_directories(dir, ec);
    r.log = at.work / (name + ".log");
    if (auto started = start(r, at.self, dir, at.save, o.maxRunMinutes); !started) {
      err << "pawvale balance: " << started.why() << "\n";
      return false;
    }
    running.push_back(std::move(r));
  }
  return true;
}

// Reads what the player has written: a row per complete run line. True when
// the player has closed its output.
bool readRunLines(Running& r, std::vector<RunRow>& rows) {
  // Makes one read per call, after poll has reported the descriptor, so one busy player cannot
  // hold up the others. What remains is reported by the next poll.
  char buf[4096];
  ssize_t n = read(r.fd, buf, sizeof buf);
  // End of file and a read error both count as closed. A last line without its newline stays in
  // `pending` and gives no row.
  if (n <= 0) return true;
  // A read may end in the middle of a line. If "ab\ncd" arrives, "ab" is parsed now and "cd" waits
  // for the rest.
  r.pending.append(buf, static_cast<size_t>(n));
  size_t nl;
  while ((nl = r.pending.find('\n')) != std::string::npos) {
    RunRow row;
    // A line that does not parse is skipped and not counted, so endPlayer will find the player
    // short of runs.
    if (parseRunLine(r.pending.substr(0, nl), row)) {
      // The setting, player and seed are taken from the job this pipe belongs to.
      row.difficulty = r.job.difficulty;
      row.spawnMode = r.job.spawnMode;
      row.player = r.job.player;
      row.seed = r.job.seed;
      rows.push_back(std::move(row));
      ++r.lines;
    }
    r.pending.erase(0, nl + 1);
  }
  return false;
}

// A player that has closed its output ends; false, and why, when it did not
// play all its runs.
bool endPlayer(Running& r, ProgressBar& bar, std::ostream& err) {
  close(r.fd);
  int wstatus = 0;
  // Blocks until the child has exited, and reaps it so that no zombie stays behind.
  waitpid(r.pid, &wstatus, 0);
  // Success takes a normal exit, code 0 and at least as many parsed lines as runs asked for; a
  // clean exit with too few lines still counts as a failure.
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0 && r.lines >= r.job.runs) return true;
  bar.finish();
  err << "pawvale balance: the player " << r.job.player << " (" << difficultyName(r.job.difficulty) << ", "
      << spawnModeName(r.job.spawnMode) << ", seed " << r.job.seed << ") stopped after " << r.lines << " of "
      << r.job.runs << " runs";
  std::string why = lastLineOf(r.log);
  if (!why.empty()) err << ": " << why;
  err << "\n";
  return false;
}

// Waits a moment for the players' output and takes it in; the players that
// are done leave `running`. False when one of them failed.
bool collectOutput(std::vector<Running>& running, std::vector<RunRow>& rows, ProgressBar& bar,
                   std::ostream& err) {
  bool allWell = true;
  std::vector<pollfd> fds;
  // Entry i of `fds` belongs to entry i of `running`, and the loop below relies on that.
  for (auto& r : running) fds.push_back({r.fd, POLLIN, 0});
  // The half-second limit brings control back to playAll even when no player writes, so the
  // interrupt flag is seen soon. If poll fails, `revents` is still 0 and nothing is read this
  // time.
  poll(fds.data(), fds.size(), 500);
  for (size_t i = 0; i < running.size();) {
    Running& r = running[i];
    // A closed pipe with nothing left in it may report only POLLHUP, so that has to lead to a read
    // as well; the read then returns 0.
    bool closed = (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && readRunLines(r, rows);
    if (!closed) {
      // The index moves on only when the entry stays. After an erase the next player already sits
      // at i.
      ++i;
      continue;
    }
    if (!endPlayer(r, bar, err)) allWell = false;
    // Both vectors lose the same entry to stay in step. `r` must not be used after this.
    running.erase(running.begin() + static_cast<long>(i));
    fds.erase(fds.begin() + static_cast<long>(i));
  }
  return allWell;
}

// Ctrl-C and TERM are caught while the players play.
struct CatchInterrupts {
  struct sigaction oldInt {
  }, oldTerm{};
  CatchInterrupts() {
    // Zeroed, so no flags are set and SA_RESTART is off.
    struct sigaction stop {};
    stop.sa_handler = onInterrupt;
    sigaction(SIGINT, &stop, &oldInt);
    sigaction(SIGTERM, &stop, &oldTerm);
  }
  // Puts the earlier handlers back. There is no destructor to do it, so each way out of playAll
  // calls this.
  void restore() {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
  }
};

// By shell custom this is 128 plus the number of SIGINT, 2; a TERM gives the same code here.
constexpr int kStopped = 130;  // the exit code of an interrupted report

// Plays every job, `jobs` players at once, and gathers their runs in `rows`.
// 0, 1 when a player failed, or kStopped when interrupted.
int playAll(std::deque<Job> queue, long long total, const BalanceOptions& o, const PlayerPlaces& at,
            std::vector<RunRow>& rows, std::ostream& err) {
  std::vector<Running> running;
  int status = 0;
  ProgressBar bar(total, "runs");
  CatchInterrupts signals;
  while (!queue.empty() || !running.empty()) {
    if (interrupted) {
      for (auto& r : running) {
        // Closing the read end before waiting also frees a player that is blocked writing to a
        // full pipe.
        kill(r.pid, SIGTERM);
        close(r.fd);
        waitpid(r.pid, nullptr, 0);
      }
      bar.finish();
      signals.restore();
      err << "pawvale balance: stopped after " << rows.size() << " runs; no report written\n";
      return kStopped;
    }
    if (!startPlayers(queue, running, o, at, err)) {
      // No further jobs are started, but the players already running finish and their rows still
      // count.
      status = 1;
      queue.clear();
    }
    // Reached when the start failed with nobody else playing; there is no output left to wait for.
    if (running.empty()) break;
    // One failed player does not stop the others; it only makes the final status 1.
    if (!collectOutput(running, rows, bar, err)) status = 1;
    bar.update(static_cast<long long>(rows.size()));
  }
  bar.finish();
  signals.restore();
  return status;
}

}  // namespace

// The child's side: reads the options that start() passes and hands them to playBalancePlayer.
// Unlike the parent's options, difficulty and spawn mode are single numbers here, not lists.
int runBalancePlayer(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  PlayerSetup s;
  std::string dataDir, save;
  CLI::App app{"One player of the balance report (started by pawvale balance)", "pawvale balance-player"};
  app.add_option("--difficulty", s.difficulty)->required()->check(CLI::Range(0, difficultyCount() - 1));
  app.add_option("--spawn-mode", s.spawnMode)->required()->check(CLI::Range(0, kSpawnModes - 1));
  app.add_option("--seed", s.seed)->required();
  app.add_option("--runs", s.runs)->required()->check(CLI::Range(1, 100000));
  app.add_option("--max-run-minutes", s.maxRunMinutes)->check(CLI::Range(0.1, 1000.0));
  app.add_option("--data-dir", dataDir)->required();
  app.add_option("--save", save);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e, out, err);
    err << "pawvale balance-player: " << firstLine(e.what()) << "\n";
    return 2;
  }
  s.dataDir = dataDir;
  s.save = save;
  return playBalancePlayer(s, out, err);
}

int runBalance(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  BalanceOptions o;
  if (auto done = parseBalanceOptions(argc, argv, out, err, o)) return *done;
  if (o.jobs == 0) o.jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
  std::error_code ec;
  if (auto usable = usableReportFolder(o.outDir); !usable) {
    err << "pawvale balance: --out: " << usable.why() << "\n";
    return 2;
  }
  fs::create_directories(o.outDir, ec);
  if (!fs::is_directory(o.outDir, ec)) {
    err << "pawvale balance: --out: cannot use " << fileio::printable(o.outDir) << " as a folder\n";
    return 2;
  }
  PlayerPlaces at;
  at.self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    err << "pawvale balance: cannot find the game's own binary\n";
    return 2;
  }
  WorkDir work;
  if (work.path.empty()) {
    err << "pawvale balance: cannot make a temporary folder\n";
    return 2;
  }
  at.work = work.path;
  at.save = o.save.empty() ? fs::path() : fs::absolute(o.save);

  std::deque<Job> queue = playerJobs(o);
  long long total =
      static_cast<long long>(o.runs) * static_cast<long long>(o.difficulties.size() * o.spawnModes.size());
  std::vector<RunRow> rows;
  rows.reserve(static_cast<size_t>(total));
  auto began = std::chrono::steady_clock::now();
  int status = playAll(std::move(queue), total, o, at, rows, err);
  if (status == kStopped) return status;

  ReportInfo info;
  info.runsPerSetting = o.runs;
  info.playerRuns = o.playerRuns;
  info.jobs = o.jobs;
  info.seed = o.seed;
  info.save = o.save;
  info.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (auto written = writeReport(o.outDir, rows, info); !written) {
    err << "pawvale balance: " << written.why() << "\n";
    return 1;
  }
  out << "balance: " << rows.size() << " runs in " << static_cast<int>(info.wallSeconds) << " s; report in "
      << (fs::path(o.outDir) / "report.html").string() << "\n";
  return status;
}

}  // namespace pv::balance
