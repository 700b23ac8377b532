#include "platform/local/local_analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/clock.h"

namespace pv {

LocalAnalytics::LocalAnalytics(std::filesystem::path file, std::uintmax_t rotateBytes)
    : file_(std::move(file)), rotateBytes_(rotateBytes) {}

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

void LocalAnalytics::open() {
  out_.open(file_, std::ios::app | std::ios::binary);
  std::error_code ec;
  size_ = std::filesystem::file_size(file_, ec);
  if (ec) size_ = 0;
}

void LocalAnalytics::append(const std::string& line) {
  if (!out_.is_open()) open();
  if (size_ > 0 && size_ + line.size() + 1 > rotateBytes_) {
    out_.close();
    std::error_code ec;
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);
    if (ec) std::filesystem::remove(file_, ec);  // keep the bound even without the older file
    open();
  }
  out_ << line << '\n';
  // Each report is on disk as soon as it is made (no sync: losing the last
  // lines to a power cut is fine for analytics).
  out_.flush();
  if (out_) {
    size_ += line.size() + 1;
  } else {
    out_.close();  // a full disk, say: try afresh with the next report
  }
}

}  // namespace pv
