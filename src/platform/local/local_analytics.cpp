#include "platform/local/local_analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/clock.h"

namespace pv {

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void LocalAnalytics::setCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  nlohmann::ordered_json j;
  j["time"] = Clock::now().toString();
  j["screen"] = screenName;
  if (!screenClass.empty()) j["class"] = screenClass;
  append(j.dump());
}

void LocalAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  nlohmann::ordered_json j;
  j["time"] = Clock::now().toString();
  j["event"] = name;
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (auto& param : params) std::visit([&](auto& v) { p[param.name] = v; }, param.value);
  j["params"] = p;
  append(j.dump());
}

void LocalAnalytics::append(const std::string& line) {
  std::ofstream out(file_, std::ios::app);
  if (out) out << line << '\n';
}

}  // namespace pv
