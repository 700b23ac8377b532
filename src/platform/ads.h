#pragma once
// Rewarded videos, as the game uses them.

#include <functional>
#include <memory>
#include <string>

namespace pv::ads {

enum class ShowResult { Failed, Skipped, Finished };
const char* name(ShowResult r);

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual bool isReady(const std::string& placementId) const = 0;
  // The result arrives later, on the main thread, after the video has closed.
  virtual void show(const std::string& placementId, const ShowOptions& options) = 0;
};

AdService& advertisement();
void setAdvertisement(std::shared_ptr<AdService> service);

}  // namespace pv::ads
