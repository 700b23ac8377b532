#include "platform/local/local_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/log.h"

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

LocalAnalytics::~LocalAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void LocalAnalytics::open() {
  // Appended to without waiting: a fifo or a device in the log's place is
  // left alone (and the reports are dropped), never waited on.
  auto refuse = [&] {
    if (!refused_)
      Debug::logWarning(fileio::printable(file_.string()) + " is not a plain file; analytics are not kept");
    refused_ = true;
  };
  struct stat st {};
  if (::stat(file_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse();
  int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse();
  }
  fd_ = fd;
  size_ = static_cast<std::uintmax_t>(st.st_size);
}

void LocalAnalytics::append(const std::string& line) {
  if (fd_ < 0) open();
  if (fd_ < 0) return;
  if (size_ > 0 && size_ + line.size() + 1 > rotateBytes_) {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);
    if (ec) std::filesystem::remove(file_, ec);  // keep the bound even without the older file
    open();
    if (fd_ < 0) return;
  }
  // Each report is on disk as soon as it is made (no sync: losing the last
  // lines to a power cut is fine for analytics).
  const std::string text = line + '\n';
  if (::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
    size_ += text.size();
  } else {
    ::close(fd_);  // a full disk, say: try afresh with the next report
    fd_ = -1;
  }
}

}  // namespace pv
