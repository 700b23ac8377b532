#pragma once
// Analytics that stay on the player's machine: one JSON line per report,
// appended to analytics.jsonl in the data directory.

#include <filesystem>

#include "platform/analytics.h"

namespace pv {

class LocalAnalytics : public Analytics {
 public:
  explicit LocalAnalytics(std::filesystem::path file);
  void setCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;

 private:
  void append(const std::string& line);
  std::filesystem::path file_;
};

}  // namespace pv
