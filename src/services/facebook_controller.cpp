#include "services/facebook_controller.h"

#include "data/data_controller.h"
#include "menu/upgrades_shop.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/time.h"

namespace pv {

namespace {
// The progress record; a scene without one is reported by the engine.
DataController& progress() {
  if (!DataController::instance) throw MissingObject("no DataController");
  return *DataController::instance;
}
// Shows the notice a text belongs to. In the menu the text sits on the
// "TreatsNotification" card that the purchases and videos share: showing the
// text alone would leave the card, and so the text, hidden.
void showNotice(Text& text) {
  GameObject* shown = text.gameObject();
  shown->setActive(true);
  for (GameObject* up = shown->parent(); up; up = up->parent()) {
    if (up->name == "TreatsNotification") {
      up->setActive(true);
      break;
    }
  }
}
}  // namespace

void FacebookController::awake() {
  auto& fb = social::network();
  if (fb.isInitialized()) {
    fb.activateApp();
  } else {
    fb.init(
        [] {
          if (social::network().isInitialized())
            social::network().activateApp();
          else
            Debug::logError("Failed FB initialization");
        },
        [](bool isGameShown) { Time::setTimeScale(isGameShown ? 1.0f : 0.0f); });
  }
  if (GameObject* d = inviteButtonObject ? inviteButtonObject->find("InvitesDescription") : nullptr) {
    if (auto* t = d->getComponent<Text>())
      t->text = "Get " + std::to_string(rewardValue) +
                " treats per friend.\n\nEach friend can be invited once a week.\n\nEvery " +
                std::to_string(invitesTillUpgrade) + " invites unlock a random upgrade in the store";
  }
  showProgress();
}

void FacebookController::showProgress() {
  if (progressText)
    progressText->text = std::to_string(progress().invitesSoFar) + "/" + std::to_string(invitesTillUpgrade);
}

void FacebookController::FBLogin() {
  social::network().logInWithReadPermissions({"public_profile", "email", "user_friends"});
}

void FacebookController::FBLogout() { social::network().logOut(); }

void FacebookController::InviteThroughGameRequest() {
  DataController& data = progress();
  auto& invited = *data.friendsInvitedThisWeek;
  DateTime weekAgo = Clock::now().addDays(-7);
  std::vector<std::string> expired;
  for (auto& [friendId, when] : invited.entries())
    if (when <= weekAgo) expired.push_back(friendId);
  // One save for all of them: the file is the one the last of a save per
  // removal would leave, without a disk flush per friend.
  for (auto& friendId : expired) invited.remove(friendId);
  if (!expired.empty()) data.saveToFile();

  Ref<FacebookController> self(this);
  social::network().appRequest("Sample invite text. Lorem ipsum.", {"app_non_users"},
                               [self](const social::AppRequestResult& r) {
                                 if (auto* fb = self.get()) fb->HandleRequestResult(r);
                               });
  analytics().logEvent(AnalyticsNames::selectContent,
                       {{AnalyticsNames::contentType, std::string("InviteFriends")}});
}

void FacebookController::HandleRequestResult(const social::AppRequestResult& result) {
  if (!result.to) return;  // cancelled or failed: nothing happened
  DataController& data = progress();
  std::size_t taken = 0;
  for (const std::string& friendId : *result.to) {
    // Within what the network gives: an identifier of at most
    // kMaxFriendIdBytes, and no more than kMaxFriends of them kept.
    if (friendId.empty() || friendId.size() > social::kMaxFriendIdBytes) {
      Debug::logWarning("An invited friend's identifier of " + std::to_string(friendId.size()) +
                        " bytes was not taken");
      continue;
    }
    if (++taken > social::kMaxFriends) break;
    if (!data.friendsInvitedThisWeek->contains(friendId) &&
        data.friendsInvitedThisWeek->count() >= static_cast<int>(social::kMaxFriends))
      break;
    if (!data.friendsInvitedThisWeek->contains(friendId)) {
      data.friendsInvitedThisWeek->add(friendId, Clock::now());
      newFriendsInvited += 1;
    }
  }
  Debug::log(std::to_string(newFriendsInvited) + " new friends were invited.");
  data.treats = saturatingAdd(data.treats, rewardValue * newFriendsInvited);
  if (treatsNotification) {
    if (newFriendsInvited <= 0)
      treatsNotification->text = "You've invited all of them this week already.";
    else
      treatsNotification->text =
          "Congrats! You have received " + std::to_string(newFriendsInvited * rewardValue) + " treats!";
    showNotice(*treatsNotification);
  }
  data.invitesSoFar = saturatingAdd(data.invitesSoFar, newFriendsInvited);
  while (data.invitesSoFar >= invitesTillUpgrade) {
    if (!upgradesShop || !upgradesShop->unlockRandomUpgrade()) break;
    data.invitesSoFar -= invitesTillUpgrade;
  }
  showProgress();
  newFriendsInvited = 0;
  data.saveToFile();
}

}  // namespace pv
