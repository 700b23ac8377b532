#pragma once
// The debug log: plain, warning and error lines.

#include <filesystem>
#include <string>
#include <vector>

namespace pv {

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void log(const std::string& line);
void logWarning(const std::string& line);
void logError(const std::string& line);
void write(LogLevel level, const std::string& line);

// Where lines go besides captures: standard error and a file. Standard error
// takes warnings and errors, and plain lines too once setVerbose is on; the
// file takes every line.
void setStderr(bool on);
void setVerbose(bool on);
void setFile(const std::filesystem::path& file);

struct Line {
  LogLevel level;
  std::string text;
};

// Collects every line written while it lives (and keeps them off standard error).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<Line>& lines() const { return lines_; }
  bool contains(LogLevel level, const std::string& text) const;
  int count(LogLevel level) const;

 private:
  friend void write(LogLevel, const std::string&);
  std::vector<Line> lines_;
  Capture* previous_;
};
}  // namespace Debug

}  // namespace pv
