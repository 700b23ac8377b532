#pragma once
// Analytics that stay on the player's machine: one JSON line per report,
// appended to analytics.jsonl in the data directory. The file is kept open;
// when it reaches kRotateBytes it becomes analytics.jsonl.1 (replacing the
// older one) and a new file starts, so the log never takes more than about
// twice that.

#include <cstdint>
#include <filesystem>

#include "platform/analytics.h"

namespace pv {

class LocalAnalytics : public Analytics {
 public:
  static constexpr std::uintmax_t kRotateBytes = 1 << 20;

  explicit LocalAnalytics(std::filesystem::path file, std::uintmax_t rotateBytes = kRotateBytes);
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;
  void setCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;

 private:
  void append(const std::string& line);
  void open();
  std::filesystem::path file_;
  std::uintmax_t rotateBytes_;
  int fd_ = -1;
  bool refused_ = false;  // told once that the log is not a plain file
  std::uintmax_t size_ = 0;
};

}  // namespace pv
