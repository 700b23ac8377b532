/*
 * Holds the analytics service in use and the in-memory recorder that serves until another is set.
 * Screen reports and events go into one list in call order, told apart only by the entry's kind,
 * so both queries are filters over that list.
 */
#include "platform/analytics.h"

namespace pv {

namespace {
std::shared_ptr<Analytics> current = std::make_shared<RecordingAnalytics>();
}

void RecordingAnalytics::setCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  (void)screenClass;
  entries.push_back({"screen", {{"screen_name", screenName}}});
}

void RecordingAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  entries.push_back({name, params});
}

std::vector<std::string> RecordingAnalytics::screens() const {
  std::vector<std::string> out;
  for (auto& e : entries)
    if (e.kind == "screen") out.push_back(std::get<std::string>(e.params[0].value));
  return out;
}

std::vector<RecordingAnalytics::Entry> RecordingAnalytics::events(const std::string& name) const {
  std::vector<Entry> out;
  for (auto& e : entries)
    if (e.kind == name) out.push_back(e);
  return out;
}

Analytics& analytics() { return *current; }
std::shared_ptr<Analytics> sharedAnalytics() { return current; }
void setAnalytics(std::shared_ptr<Analytics> a) {
  // Null installs a new, empty recorder, so analytics() has an object to dereference even after a
  // reset.
  current = a ? std::move(a) : std::make_shared<RecordingAnalytics>();
}

}  // namespace pv
