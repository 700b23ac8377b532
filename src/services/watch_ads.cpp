/*
 * Plays a rewarded video and pays a random prize for one watched to the end. update() keeps the
 * button usable only while a video is ready, ShowAd() starts it, and the outcome arrives later in
 * HandleShowResult(). Three counters carry over from one finished video to the next and move the
 * odds from the smallest prize towards the larger ones.
 */
#include "services/watch_ads.h"

#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/random.h"

namespace pv {

namespace {
Text* noticeText(GameObject* notice) {
  if (!notice) return nullptr;
  if (auto* t = notice->getComponent<Text>()) return t;
  auto texts = notice->getComponentsInChildren<Text>();
  return texts.empty() ? nullptr : texts.front();
}
}  // namespace

void WatchAds::start() {
  m_Button = Ref<Button>(gameObject()->getComponent<Button>());
  if (m_Button) {
    Ref<WatchAds> self(this);
    m_Button->addListener([self] {
      if (auto* w = self.get()) w->ShowAd();
    });
  }
}

void WatchAds::update() {
  if (m_Button) m_Button->interactable = ads::advertisement().isReady(placementId);
}

void WatchAds::ShowAd() {
  ads::ShowOptions options;
  Ref<WatchAds> self(this);
  // The answer may come after the menu is gone; then there is nothing to do.
  options.resultCallback = [self](ads::ShowResult r) {
    if (auto* w = self.get()) w->HandleShowResult(r);
  };
  ads::advertisement().show(placementId, options);
  analytics().logEvent(AnalyticsNames::selectContent,
                       {{AnalyticsNames::contentType, std::string("Advertisement")}});
}

void WatchAds::HandleShowResult(ads::ShowResult result) {
  switch (result) {
    case ads::ShowResult::Failed: {
      Debug::logError("Video failed to show");
      if (Text* t = noticeText(treatsNotification.get()))
        t->text = "Sorry, the video failed to show. Try later.";
      if (treatsNotification) treatsNotification->setActive(true);
      return;
    }
    case ads::ShowResult::Skipped:
      Debug::logWarning("Video was skipped - Do NOT reward the player");
      return;
    case ads::ShowResult::Finished:
      break;
    // An unknown result pays nothing, like a skipped video; only Finished reaches the code below.
    default:
      return;
  }

  // Checked before the roll and the counters, so a scene without a progress record does not use up
  // a step of the odds.
  if (!DataController::instance) throw MissingObject("no DataController");
  // The upper bound is exclusive, so the roll is 1 to 100.
  int roll = drawRoll ? drawRoll() : clockSeededRandom().next(1, 101);

  // One counter moves per finished video, and the next starts only when the one before is full:
  // four videos bring firstFive to 20, five more bring secondFive to 20, and another five bring
  // thirdFive to 15. From then on the odds stay put.
  if (firstFive < 20)
    firstFive += 5;
  else if (secondFive < 20)
    secondFive += 4;
  else if (thirdFive <= 14)
    thirdFive += 3;

  int reward;
  // The counters have already moved, so a first video from zero has firstFive at 5: 1 to 25 pays
  // 500, 26 to 60 pays 1000, 61 to 90 pays 2000, 91 to 99 pays 4000. With all counters full the
  // limits are 10, 40, 75 and 99. The top prize keeps its single roll of 100 throughout.
  if (roll <= 30 - firstFive)
    reward = 500;
  else if (roll <= 60 - secondFive)
    reward = 1000;
  else if (roll <= 90 - thirdFive)
    reward = 2000;
  else if (roll <= 99)
    reward = 4000;
  else
    reward = 15000;

  Debug::log("Video completed. The player got " + std::to_string(reward) + " treats");
  DataController::instance->treats = saturatingAdd(DataController::instance->treats, reward);
  DataController::instance->saveToFile();
  std::string notice = "Congrats! You have received " + std::to_string(reward) + " treats!";
  if (reward == 15000) notice = "Welp, you did it. You got 15000 treats.";
  if (Text* t = noticeText(treatsNotification.get())) t->text = notice;
  if (treatsNotification) treatsNotification->setActive(true);
}

std::vector<std::pair<std::string, std::string>> WatchAds::debugFields() const {
  return {{"firstFive", std::to_string(firstFive)},
          {"secondFive", std::to_string(secondFive)},
          {"thirdFive", std::to_string(thirdFive)}};
}

}  // namespace pv
