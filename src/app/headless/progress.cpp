/*
 * Draws a progress bar that rewrites its own line, and writes nothing when told the stream is not
 * a terminal. Construction draws the empty bar, update() redraws at most every 200 ms, and
 * finish(), also called by the destructor, draws the final state regardless of time and ends the
 * line.
 */
#include "app/headless/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace pv {

namespace {
std::string clockText(double seconds) {
  // Rounds to whole seconds and treats negative times as 0: 65 gives "1:05", 3725 gives "1:02:05".
  long long s = std::max(0LL, std::llround(seconds));
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  return buf;
}
}  // namespace

ProgressBar::ProgressBar(std::FILE* stream, long long total, std::string unit, bool terminal)
    : stream_(stream), total_(std::max(0LL, total)), unit_(std::move(unit)), terminal_(terminal) {
  start_ = lastDraw_ = std::chrono::steady_clock::now();
  draw(true);
}

ProgressBar::ProgressBar(long long total, std::string unit)
    : ProgressBar(stderr, total, std::move(unit), isatty(fileno(stderr)) != 0) {}

ProgressBar::~ProgressBar() { finish(); }

std::string ProgressBar::line(long long done, long long total, double seconds, const std::string& unit,
                              int width) {
  // A total of 0 counts as complete. The clamp keeps the bar within its width even if done exceeds
  // total; 5 of 20 at width 30 fills 7 places.
  double share =
      total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
  int filled = static_cast<int>(share * width);
  std::string bar(1, '[');
  bar.append(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(width - filled), '-');
  bar += "] ";
  bar += std::to_string(done);
  bar += '/';
  bar += std::to_string(total);
  bar += ' ';
  bar += unit;
  if (seconds > 0 && done > 0) {
    double rate = static_cast<double>(done) / seconds;
    char buf[32];
    std::snprintf(buf, sizeof buf, "  %.1f %s/s", rate, unit.c_str());
    bar += buf;
    // With 20 of 50 done in 10 s the rate is 2 per second, so the 30 remaining show as "0:15
    // left".
    if (done < total) bar += "  " + clockText(static_cast<double>(total - done) / rate) + " left";
  }
  if (done >= total) bar += "  " + clockText(seconds) + " in all";
  return bar;
}

void ProgressBar::update(long long done) {
  done_ = done;
  draw(false);
}

void ProgressBar::draw(bool force) {
  if (!terminal_ || finished_) return;
  auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDraw_ < std::chrono::milliseconds(200)) return;
  lastDraw_ = now;
  double seconds = std::chrono::duration<double>(now - start_).count();
  // Clear to the end of the line: the text may get shorter.
  std::fprintf(stream_, "\r%s\x1b[K", line(done_, total_, seconds, unit_, 30).c_str());
  std::fflush(stream_);
}

void ProgressBar::finish() {
  if (finished_) return;
  // This must come before finished_ is set, since draw() does nothing afterwards.
  draw(true);
  if (terminal_) std::fputc('\n', stream_);
  finished_ = true;
}

}  // namespace pv
