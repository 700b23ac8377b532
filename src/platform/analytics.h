#pragma once
// The analytics service as the game uses it: current-screen reports and
// predefined events with predefined parameters.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pv {

struct AnalyticsParam {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

namespace AnalyticsNames {
inline constexpr const char* selectContent = "select_content";
inline constexpr const char* spendVirtualCurrency = "spend_virtual_currency";
inline constexpr const char* tutorialBegin = "tutorial_begin";
inline constexpr const char* tutorialComplete = "tutorial_complete";
inline constexpr const char* contentType = "content_type";
inline constexpr const char* itemId = "item_id";
inline constexpr const char* itemName = "item_name";
inline constexpr const char* value = "value";
}  // namespace AnalyticsNames

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void setCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
  virtual void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
};

// Keeps what was reported (tests read it).
class RecordingAnalytics : public Analytics {
 public:
  struct Entry {
    std::string kind;                    // "screen" or the event name
    std::vector<AnalyticsParam> params;  // a screen report holds "screen_name"
  };
  void setCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
  std::vector<Entry> entries;
  // Screen names reported, in order.
  std::vector<std::string> screens() const;
  // Events named `name`, in order.
  std::vector<Entry> events(const std::string& name) const;
};

// The service in use (a RecordingAnalytics until one is set).
Analytics& analytics();
void setAnalytics(std::shared_ptr<Analytics> a);
// The one in use (to put it back after something else had its turn).
std::shared_ptr<Analytics> sharedAnalytics();

}  // namespace pv
