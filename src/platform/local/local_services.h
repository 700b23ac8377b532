#pragma once
// Stand-ins for the store, the rewarded videos and the social network that
// run on the player's own machine. Nothing leaves the machine.
//
// Every answer arrives later, on the main thread (Engine::post). In the window
// (setInteractive(true)) each one asks the player through a dialog on a
// canvas of its own; headless, scripts and tests answer through the answer*
// calls.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/ref.h"
#include "platform/result.h"
#include "platform/social.h"
#include "platform/store.h"

namespace pv {
class GameObject;
}

namespace pv::local {

// Dialogs in the window, script answers headless.
void setInteractive(bool on);
bool interactive();

class LocalStore : public store::PurchasingService,
                   public store::StoreController,
                   public store::ExtensionProvider {
 public:
  void initialize(std::shared_ptr<store::StoreListener> listener,
                  const store::ConfigurationBuilder& config) override;
  const store::Product* withId(const std::string& id) const override;
  void initiatePurchase(const store::Product& product) override;

  enum class Answer { Approve, Cancel, Fail };
  // Answers the oldest purchase waiting for the player; fails when none is
  // waiting. (The dialog's buttons answer the purchase they show, so they
  // ignore the result.)
  Result<> answer(Answer a, store::PurchaseFailureReason reason = store::PurchaseFailureReason::Unknown);
  // Confirms a product the store did not sell here (a store sending something odd).
  void confirmUnknown(const std::string& productId);
  // Makes the next initialisation fail with this reason (nullopt: succeed).
  void failInitialization(std::optional<store::InitializationFailureReason> reason) { initFailure_ = reason; }

  int waitingForPlayer() const { return static_cast<int>(pending_.size()); }
  // Confirmed purchases the game has not taken yet; offered again after each scene load.
  int unfinished() const { return static_cast<int>(unfinished_.size()); }
  // Called every frame by the stand-ins' host object.
  void pump();

 private:
  void deliver(const store::Product& product);
  std::shared_ptr<store::StoreListener> listener_;
  std::vector<store::Product> products_;
  std::deque<std::string> pending_;
  std::vector<store::Product> unfinished_;
  std::string sceneOfLastTry_;
  std::optional<store::InitializationFailureReason> initFailure_;
  bool initialized_ = false;
};

class LocalAds : public ads::AdService {
 public:
  bool isReady(const std::string& placementId) const override;
  void show(const std::string& placementId, const ads::ShowOptions& options) override;
  void setReady(bool ready);
  // Ends the video being shown; fails when none is.
  Result<> answer(ads::ShowResult result);
  bool showing() const { return static_cast<bool>(pending_); }

 private:
  std::optional<bool> ready_;
  std::function<void(ads::ShowResult)> pending_;
};

class LocalSocial : public social::SocialNetwork {
 public:
  bool isInitialized() const override { return initialized_; }
  void init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) override;
  void activateApp() override { ++activations_; }
  void logInWithReadPermissions(const std::vector<std::string>& permissions) override;
  void logOut() override;
  bool isLoggedIn() const override { return loggedIn_; }
  void appRequest(const std::string& message, const std::vector<std::string>& filters,
                  std::function<void(const social::AppRequestResult&)> callback) override;

  // Answers the friend picker: the picked friends, or nullopt for a cancel;
  // fails when no picker is open.
  Result<> answer(std::optional<std::vector<std::string>> picked);
  bool picking() const { return static_cast<bool>(pending_); }
  void failInitialization(bool fail) { failInit_ = fail; }
  int activations() const { return activations_; }
  // Friends who do not play yet: friends.txt in the data directory (one per
  // line, each at most kMaxFriendIdBytes, the first kMaxFriends different
  // ones), else a small built-in list.
  static std::vector<std::string> friends();
  static constexpr std::size_t kMaxFriendIdBytes = social::kMaxFriendIdBytes;
  static constexpr std::size_t kMaxFriends = social::kMaxFriends;
  // A friends.txt larger than this is not read (500 lines of 128 bytes fit
  // many times over, with room for long lines that are cut).
  static constexpr std::uintmax_t kMaxFriendsFileBytes = 16u << 20;

 private:
  bool initialized_ = false;
  bool loggedIn_ = false;
  bool failInit_ = false;
  int activations_ = 0;
  std::function<void(bool)> onGameShown_;
  std::function<void(const social::AppRequestResult&)> pending_;
};

// At most `maxBytes` of UTF-8 `text`, cut before a character rather than
// inside it.
std::string cutBetweenCharacters(const std::string& text, std::size_t maxBytes);

// The stand-ins in use (the services' registries hand these out by default).
LocalStore& localStore();
LocalAds& localAds();
LocalSocial& localSocial();
// Fresh stand-ins (tests start a new app run).
void resetLocalServices();

}  // namespace pv::local
