/*
 * Sends each log line either to the innermost live capture or to standard error and the log file,
 * by way of write(). The settings and the current capture are shared by the whole process.
 */
#include "platform/log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace pv::Debug {

namespace {
bool toStderr = true;
bool verbose = false;
std::unique_ptr<std::ofstream> file;
Capture* capture = nullptr;

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}
}  // namespace

void write(LogLevel level, const std::string& line) {
  // A capture takes the line whole: it reaches neither standard error nor the file.
  if (capture) {
    capture->lines_.push_back({level, line});
    return;
  }
  if (toStderr && (verbose || level != LogLevel::Info))
    std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
  if (file && *file) {
    *file << prefix(level) << line << '\n';
    // Flushed per line, so a crash doesn't lose lines already written.
    file->flush();
  }
}

void log(const std::string& line) { write(LogLevel::Info, line); }
void logWarning(const std::string& line) { write(LogLevel::Warning, line); }
void logError(const std::string& line) { write(LogLevel::Error, line); }

void setStderr(bool on) { toStderr = on; }
void setVerbose(bool on) { verbose = on; }

void setFile(const std::filesystem::path& path) {
  file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*file) {
    file.reset();
    std::fprintf(stderr, "error: cannot open log file %s\n", path.string().c_str());
  }
}

// Captures nest through previous_, so they must end in reverse order of creation.
Capture::Capture() : previous_(capture) { capture = this; }
Capture::~Capture() { capture = previous_; }

// Compares the entire text, not a part of it.
bool Capture::contains(LogLevel level, const std::string& text) const {
  for (auto& l : lines_)
    if (l.level == level && l.text == text) return true;
  return false;
}

int Capture::count(LogLevel level) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace pv::Debug
