#pragma once
// A progress bar for long work on a terminal: done of total, the rate and the
// time left, redrawn in place at most a few times a second. Silent when the
// stream is not a terminal (a log file, a pipe, CI).

#include <chrono>
#include <cstdio>
#include <string>

namespace pv {

class ProgressBar {
 public:
  // `unit` names what is counted ("runs"); `terminal`: the stream is one.
  ProgressBar(std::FILE* stream, long long total, std::string unit, bool terminal);
  // Standard error, drawn only when it is a terminal.
  ProgressBar(long long total, std::string unit);
  ~ProgressBar();

  void update(long long done);
  // Draws the final state and ends the line.
  void finish();

  // The bar's text for a moment of the work (without the carriage return).
  static std::string line(long long done, long long total, double seconds, const std::string& unit,
                          int width);

 private:
  void draw(bool force);
  std::FILE* stream_;
  long long total_, done_ = 0;
  std::string unit_;
  bool terminal_;
  bool finished_ = false;
  std::chrono::steady_clock::time_point start_, lastDraw_;
};

}  // namespace pv
