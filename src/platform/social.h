#pragma once
// The social network, as the game uses it: initialisation, app activation,
// log-in and log-out, and app requests to friends.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pv::social {

// The most friends the game keeps from the network, and the longest
// identifier it takes (in bytes of UTF-8): an answer beyond these is not one
// the network gives.
inline constexpr std::size_t kMaxFriends = 500;
inline constexpr std::size_t kMaxFriendIdBytes = 128;

struct AppRequestResult {
  // The friends the request went to; empty optional when the player cancelled
  // or the request failed.
  std::optional<std::vector<std::string>> to;
  bool cancelled = false;
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;
  virtual bool isInitialized() const = 0;
  // onInitComplete runs later; onGameShown(isGameShown) whenever the network's
  // own screens take over the game or give it back.
  virtual void init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) = 0;
  virtual void activateApp() = 0;
  virtual void logInWithReadPermissions(const std::vector<std::string>& permissions) = 0;
  virtual void logOut() = 0;
  virtual bool isLoggedIn() const = 0;
  // Asks the player to pick friends, filtered by `filters` ("app_non_users").
  virtual void appRequest(const std::string& message, const std::vector<std::string>& filters,
                          std::function<void(const AppRequestResult&)> callback) = 0;
};

SocialNetwork& network();
void setNetwork(std::shared_ptr<SocialNetwork> service);

}  // namespace pv::social
