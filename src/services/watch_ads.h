#pragma once
// The button that shows a rewarded video for treats.

#include <functional>
#include <string>

#include "platform/ads.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace pv {

class WatchAds : public Behaviour {
 public:
  Ref<GameObject> treatsNotification;
  Ref<Button> m_Button;
  std::string placementId = "rewardedVideo";
  int firstFive = 0;
  int secondFive = 0;
  int thirdFive = 0;

  void start() override;
  void update() override;
  const char* className() const override { return "WatchAds"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // Where the reward roll comes from (1 to 100); tests pin it.
  std::function<int()> drawRoll;

  void ShowAd();
  void HandleShowResult(ads::ShowResult result);
};

}  // namespace pv
