/*
 * Turns the arguments of the pawvale program into one action and its exit status. Two words in
 * first place hand over to the balance tool; otherwise CLI11 parses into RunOptions and
 * TypedOptions, and readOptions checks the typed text and copies it into RunOptions. The save
 * commands and a replay leave early. What remains is a game run: without a display it becomes a
 * headless autoplay, then the shared options are applied, the data folder is claimed, and the
 * window or the headless run starts. That order matters, since later steps read what earlier ones
 * put into the options.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>

#include "app/balance/balance_run.h"
#include "app/desktop/window.h"
#include "app/headless/save_tool.h"
#include "app/headless/shared_options.h"
#include "app/headless_run.h"
#include "app/replay/daily_keeper.h"
#include "app/replay/replay_run.h"
#include "app/screenshot_writer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/log.h"
#include "run_state/daily_run.h"

namespace pv::headless {

namespace {
// Longest run the command line accepts, so a typo cannot keep it busy for days.
constexpr double kMaxFrames = 1e9;
// The run the game falls back to without a display.
constexpr double kNoDisplaySeconds = 600;

namespace fs = std::filesystem;

// A file we are about to write: its folder must exist.
Result<> checkOutput(const char* option, const fs::path& file) {
  // An empty path means the option was not given, so there is nothing to check.
  if (file.empty()) return {};
  std::error_code ec;
  // A bare name such as "run.json" has no parent path and lands in the current folder, so the
  // folder test is skipped for it. With the error code passed in, a folder that cannot be examined
  // counts as absent instead of throwing.
  fs::path dir = file.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec))
    return fail(std::string(option) + ": no folder " + dir.string());
  // A file that does not exist yet passes, because is_directory is false for it.
  if (fs::is_directory(file, ec)) return fail(std::string(option) + ": " + file.string() + " is a folder");
  return {};
}

// A whole decimal number, nothing before or after it.
std::optional<double> decimal(const std::string& s) {
  // strtod skips leading white space by itself, so " 5" has to be turned away here.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The end pointer catches trailing text, as in "1.5x", where it stops at the x. The finite test
  // rejects "inf" and "nan", and also "1e999", which overflows to infinity.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// from_chars takes neither leading white space nor a plus sign, and accepts a minus sign for
// signed types alone: "-1" parses as long long but gives nothing as uint64_t. A number too large
// for Int comes back as an error, not wrapped.
template <class Int>
std::optional<Int> integer(const std::string& s) {
  Int v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A folder of our own under the system's temporary folder, removed with this object.
struct ScratchFolder {
  // Empty until make() succeeds; the destructor relies on that to know whether there is a folder
  // to remove.
  fs::path path;
  Result<> make() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string name = (base / "pawvale-autoplay-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the six X's, so it needs the
    // string's own writable buffer.
    if (!::mkdtemp(name.data())) return fail(std::strerror(errno));
    path = name;
    return {};
  }
  ~ScratchFolder() {
    if (path.empty()) return;
    std::error_code ec;
    // The error code overload reports a failed removal through ec, so it does not throw out of the
    // destructor.
    fs::remove_all(path, ec);
  }
};

// Cuts a parser message that spans several lines down to one, so the hint about --help can follow
// on the same line.
std::string firstLine(std::string s) {
  auto nl = s.find('\n');
  if (nl != std::string::npos) s.resize(nl);
  return s;
}

// The options as typed: numbers are taken as text and read strictly afterwards.
struct TypedOptions {
  std::string frames, seconds, dt, seed;
  std::string dataDir, script, dump, screenshot, audioOut, log;
  std::string saveFile;
  bool verbose = false;
  bool firstRunOpening = false;
  std::string record, replayFile;
};

// The options and commands that are looked at once the command line is parsed.
struct DeclaredOptions {
  // The App owns these objects, so the pointers are good just as long as it lives.
  CLI::Option *frames, *seconds, *dt, *seed, *clock;
  CLI::App *show, *check;
};

// Declares every option, in the order --help lists them.
DeclaredOptions declareOptions(CLI::App& app, RunOptions& o, TypedOptions& t) {
  DeclaredOptions d;
  app.get_formatter()->column_width(34);
  app.set_version_flag("--version", std::string("pawvale ") + PAWVALE_VERSION, "Print the version and exit");
  app.footer(
      "pawvale balance [--runs N] [--difficulty D|all] [--spawn-mode M|all] [--jobs J] [--out DIR]\n"
      "  plays many autoplay runs and writes the balance report (see pawvale balance --help)");
  // CLI11 keeps references to the variables bound here and fills them during parse(), so `o` and
  // `t` must outlive that call. What is bound to `o` arrives directly; what is bound to `t` waits
  // for readOptions.
  auto* headless = app.add_flag("--headless", o.headless, "Run without a window, sound card or display");
  d.frames = app.add_option("--frames", t.frames, "Run this many frames")->type_name("N");
  d.seconds = app.add_option("--seconds", t.seconds, "Run this many seconds of game time")->type_name("S");
  d.frames->excludes(d.seconds);
  d.dt = app.add_option("--dt", t.dt, "Headless: the fixed frame time (default 1/60)")->type_name("SECONDS");
  auto* scriptOpt = app.add_option("--script", t.script, "Headless: run this script")->type_name("FILE");
  auto* autoplayOpt = app.add_flag("--autoplay", o.autoplay, "Headless: let the autoplay play the game");
  auto* openingOpt =
      app.add_flag("--first-run-opening", t.firstRunOpening,
                   "Headless: open a new player's first run with the card of the items and the "
                   "controls, as the window does");
  app.add_option("--dump", t.dump, "Write the scene dump (JSON) at the end")->type_name("FILE");
  app.add_option("--screenshot", t.screenshot, "Save the last frame as PNG")->type_name("FILE.png");
  auto* audioOpt =
      app.add_option("--audio-out", t.audioOut, "Headless: record the sound as WAV")->type_name("FILE.wav");
  app.add_option("--scene", o.startScene, "For developers: start at this scene")->type_name("NAME");
  app.add_option("--layout", o.layout,
                 "Lay the screens out for a phone (touch areas, text sizes) or a desktop; the window follows "
                 "its size by default")
      ->type_name("phone|desktop")
      ->check(CLI::IsMember({"phone", "desktop"}));
  // The window honours the length of a run, the dump, the screenshot and the
  // start scene too (window tests use them); the rest is headless only.
  for (auto* opt : {d.dt, scriptOpt, autoplayOpt, audioOpt, openingOpt}) opt->needs(headless);
  app.add_option("--data-dir", t.dataDir, "Folder of the save file and the analytics log")->type_name("DIR");
  d.seed = app.add_option("--seed", t.seed, "Seed every random generator (repeatable runs)")->type_name("N");
  d.clock = app.add_option("--clock", o.clock, "Start the clock at this local time")
                ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option("--log", t.log, "Append the debug log to this file")->type_name("FILE");
  app.add_flag("--verbose", t.verbose,
               "Print the whole debug log on standard error, not only warnings and errors");
  auto* recordOpt =
      app.add_option("--record", t.record, "Record the run as a replay file")->type_name("FILE");
  app.add_option("--daily", o.daily, "Go straight into the daily run of this day (YYYY-MM-DD)")
      ->type_name("DATE");
  app.add_option("--replay", t.replayFile, "Play a replay back and check it ends as it was recorded")
      ->type_name("FILE")
      ->excludes(scriptOpt, autoplayOpt, d.seed, d.clock, recordOpt, d.frames, d.seconds, d.dt, audioOpt,
                 openingOpt);

  auto* save = app.add_subcommand("save", "Inspect a save file");
  // "pawvale save" alone is a parse error: one of the two commands below must follow. As they
  // never run together, both can store their file in t.saveFile.
  save->require_subcommand(1);
  d.show = save->add_subcommand("show", "Print the save file as JSON: every GameData field, in file order");
  d.show->add_option("FILE", t.saveFile, "The save file")->required();
  d.check =
      save->add_subcommand("check", "Exit 0 if the file loads as the game would load it, else 1 and why");
  d.check->add_option("FILE", t.saveFile, "The save file")->required();
  return d;
}

// Reads the typed options into `o`; what is wrong with them, if anything.
std::optional<std::string> readOptions(const CLI::App& app, const DeclaredOptions& d, const TypedOptions& t,
                                       RunOptions& o) {
  // An empty value, as in --data-dir "", would later look the same as an option not given, so it
  // is refused. Flags expect no value, and their minimum of 0 leaves them out.
  for (const CLI::Option* opt : app.get_options())
    for (const std::string& value : opt->results())
      if (value.empty() && opt->get_items_expected_min() > 0) return opt->get_name() + ": an empty value";
  // An option tests true when it was on the command line. --dt has to be read before --seconds,
  // whose limit depends on o.dt.
  if (*d.dt) {
    auto v = decimal(t.dt);
    if (!v || *v < 1e-4 || *v > 1) return "--dt: a frame time from 0.0001 to 1 s";
    o.dt = *v;
  }
  if (*d.frames) {
    auto n = integer<long long>(t.frames);
    if (!n || *n < 0 || *n > kMaxFrames) return "--frames: a number of frames from 0 to 1000000000";
    o.frames = *n;
  }
  if (*d.seconds) {
    auto v = decimal(t.seconds);
    // The limit is on frames, so it moves with the frame time: with --dt 0.5 up to 500000000 s are
    // accepted, with --dt 0.0001 up to 100000 s.
    if (!v || *v < 0 || *v / o.dt > kMaxFrames)
      return "--seconds: a number of seconds from 0 up to 1000000000 frames";
    o.seconds = *v;
  }
  if (*d.seed) {
    auto n = integer<std::uint64_t>(t.seed);
    if (!n) return "--seed: a whole number from 0 to 18446744073709551615";
    o.seed = *n;
  }
  // Parsed here just to reject a bad day early; `o` keeps the text as typed.
  if (!o.daily.empty() && !daily::Day::parse(o.daily))
    return "--daily: \"" + o.daily + "\" is not a day like 2027-01-04";
  if (*d.clock && !DateTime::parse(o.clock))
    return "--clock: \"" + o.clock + "\" is not a date and time like 2026-06-01T12:00:00";
  o.script = t.script;
  o.dump = t.dump;
  o.screenshot = t.screenshot;
  o.audioOut = t.audioOut;
  o.dataDir = t.dataDir;
  o.log = t.log;
  o.record = t.record;
  o.replay = t.replayFile;
  if (t.firstRunOpening) o.firstRunOpening = true;
  // Outputs are tested before the run starts, so a long run does not end with nowhere to write.
  // The first unusable one in this order is the one reported.
  for (auto [option, file] : {std::pair{"--dump", &o.dump},
                              {"--screenshot", &o.screenshot},
                              {"--audio-out", &o.audioOut},
                              {"--log", &o.log},
                              {"--record", &o.record}})
    if (auto usable = checkOutput(option, *file); !usable) return usable.why();
  if (!o.script.empty()) {
    std::error_code ec;
    if (!fs::is_regular_file(o.script, ec)) return "--script: no file " + o.script.string();
  }
  return std::nullopt;
}

// No display: the game plays itself headless and says how it went, away
// from the player's own save unless a data folder is named. What went
// wrong, if anything.
std::optional<std::string> playHeadlessWithoutDisplay(RunOptions& o, ScratchFolder& scratch,
                                                      std::ostream& err) {
  o.headless = true;
  o.autoplay = true;
  // A typed length wins, even --frames 0, since what counts is whether the optional holds a value.
  // Afterwards at least one of the two is set, which the message below needs when it reads
  // o.seconds.
  if (!o.frames && !o.seconds) o.seconds = kNoDisplaySeconds;
  std::string where;
  if (o.dataDir.empty()) {
    if (auto made = scratch.make(); !made)
      return "no display, and no scratch folder for the autoplay's data: " + made.why();
    // Has to be in place before applySharedOptions gets `o`.
    o.dataDir = scratch.path;
    where = " in a scratch data folder (" + scratch.path.string() +
            ", removed afterwards; your saved game is not touched; --data-dir DIR keeps it)";
  } else {
    where = " with the data in " + o.dataDir.string();
  }
  err << "pawvale: no display; playing headless with the autoplay for "
      << (o.frames ? std::to_string(*o.frames) + " frames"
                   : std::to_string(static_cast<long long>(*o.seconds)) + " s")
      << where << "\n";
  return std::nullopt;
}
}  // namespace

// Looks at the environment without trying to connect. A variable that is set but empty counts as
// unset.
bool displayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Returns 2 when the arguments are refused or the data folder is taken, 0 after --help or
// --version, and otherwise the status of whatever was run.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // The balance report has a command line of its own.
  if (argc > 1 && std::string(argv[1]) == "balance") return balance::runBalance(argc - 1, argv + 1, out, err);
  // The word counts in first place alone; after another option it goes to the parser below.
  // Dropping one argument makes the word itself argv[0], as runBalancePlayer expects.
  if (argc > 1 && std::string(argv[1]) == "balance-player")
    return balance::runBalancePlayer(argc - 1, argv + 1, out, err);
  RunOptions o;
  TypedOptions t;
  CLI::App app{"Pawvale: steer the cat between five lanes while items scroll in.", "pawvale"};
  DeclaredOptions d = declareOptions(app, o, t);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as exceptions too, with exit code 0; app.exit prints
    // their text.
    if (e.get_exit_code() == 0) return app.exit(e, out, err);  // --help, --version
    err << "pawvale: " << firstLine(e.what()) << " (see pawvale --help)\n";
    return 2;
  }

  // Leaves before the other options are checked and before a data folder is claimed: these
  // commands are given just the named file.
  if (d.show->parsed() || d.check->parsed()) {
    return d.show->parsed() ? saveShow(t.saveFile, out, err) : saveCheck(t.saveFile, out, err);
  }

  auto bad = [&](const std::string& why) {
    err << "pawvale: " << why << " (see pawvale --help)\n";
    return 2;
  };
  if (auto wrong = readOptions(app, d, t, o)) return bad(*wrong);

  Debug::setVerbose(t.verbose);
  // Every front end keeps the best daily run of each day.
  replay::DailyKeeper::install();
  // A replay without a display gets no watcher and does not turn into an autoplay, because it
  // returns ahead of that fallback.
  if (!o.replay.empty())
    return replay::runReplay(o, !o.headless && displayAvailable() ? desktop::watchReplay : nullptr,
                             writeScreenshot, out, err);
  bool window = !o.headless;
  // Declared at this level so that it outlives the run: the folder goes when this function
  // returns, after runHeadless has finished with it.
  ScratchFolder scratch;
  if (window && !displayAvailable()) {
    if (auto wrong = playHeadlessWithoutDisplay(o, scratch, err)) return bad(*wrong);
    window = false;
  }
  // The window always records, so F9 can keep the replay of the run.
  if (window || !o.record.empty()) replay::fixStartForRecording(o);
  // Comes after the display fallback, which may have changed the data folder in `o`.
  if (auto applied = applySharedOptions(o); !applied) return bad(applied.why());
  // One copy per data folder: a second one stops before it reads or writes
  // anything there.
  std::string taken;
  // Just the outcome Taken stops the start; with any other the game goes on. `taken` receives the
  // text to print.
  if (dataFolderLock::take(Files::dataDir(), &taken) == FolderLock::Outcome::Taken) {
    err << "pawvale: " << taken << "\n";
    // A player who started the game from a desktop icon may not see standard error, so the window
    // version tells them as well.
    if (window)
      desktop::tellPlayer("Pawvale is already open",
                          "The game is already open with this data folder:\n" + Files::dataDir().string() +
                              "\nClose that copy first, or give another --data-dir.");
    return 2;
  }
  if (window) return desktop::runWindow(o, nullptr);
  return runHeadless(o, out, err);
}

}  // namespace pv::headless
