#pragma once
// Inviting friends on the social network, for treats and, every so many
// invites, a random upgrade.

#include "platform/object.h"
#include "platform/social.h"
#include "platform/ui.h"

namespace pv {

class UpgradesShop;

class FacebookController : public Behaviour {
 public:
  int newFriendsInvited = 0;
  int rewardValue = 100;
  int invitesTillUpgrade = 100;
  Ref<Text> progressText;
  Ref<Text> treatsNotification;
  Ref<GameObject> inviteButtonObject;
  Ref<UpgradesShop> upgradesShop;

  void awake() override;
  const char* className() const override { return "FacebookController"; }

  void FBLogin();
  void FBLogout();
  void InviteThroughGameRequest();
  void HandleRequestResult(const social::AppRequestResult& result);

 private:
  void showProgress();
};

}  // namespace pv
