#include "content/treats_panel.h"

#include <string>

#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "menu/upgrades_shop.h"
#include "services/buy_treats.h"
#include "services/facebook_controller.h"
#include "services/watch_ads.h"

namespace pv {

using namespace ui;

namespace {

// Shows the treats balance on the panel, so a purchase, a video or an invite
// can be seen adding up.
class TreatsBalance : public Behaviour {
 public:
  Ref<Text> balanceText;
  const char* className() const override { return "TreatsBalance"; }
  void lateUpdate() override {
    if (DataController* d = DataController::instance; d && balanceText)
      balanceText->text = std::to_string(d->treats);
  }
};

// Tells the player why the video button is grey, and what watching brings.
class VideoHint : public Behaviour {
 public:
  Ref<Button> watchButton;
  Ref<Text> hintText;
  const char* className() const override { return "VideoHint"; }
  void lateUpdate() override {
    if (!watchButton || !hintText) return;
    hintText->text = watchButton->interactable ? "Watch it to the end\nfor 500 to 15000 treats."
                                               : "No video is ready yet.\nTry again in a moment.";
  }
};

// The outcome notice speaks of one event only: a new purchase, video or
// invite puts the last outcome away before it starts.
class TreatsNotice : public Behaviour {
 public:
  Ref<GameObject> notice;
  Ref<Text> text;
  int fontSize = 26;  // the notice's own size (a failed purchase makes it smaller)
  const char* className() const override { return "TreatsNotice"; }
  void clear() {
    if (text) {
      text->text.clear();
      text->fontSize = fontSize;
    }
    if (notice) notice->setActive(false);
  }
};

// One offer: a card with a picture, a title and its button.
Button* offer(GameObject* panel, const std::string& buttonName, const std::string& title,
              const std::string& buttonText, const std::string& icon, float x, Color face) {
  GameObject* card = makePanel(panel, buttonName + "Card", {x, 20}, {360, 440}, palette::panel)->gameObject();
  makeImage(card, "Picture", Sprite{icon, {1, 1}, ""}, {0, 120}, {120, 120});
  makeText(card, "Title", title, {0, 25}, {330, 50}, 28, palette::ink)->bold = true;
  return makeButton(card, buttonName, buttonText, {0, -160}, {280, 70}, face, 26);
}
}  // namespace

GameObject* buildTreatsPanel(GameObject* canvas, UpgradesShop* upgradesShop) {
  Image* bg = makePanel(canvas, "GetMoreTreatsPanel", {0, 0}, {1280, 720}, {0.27f, 0.20f, 0.38f, 1}, 0);
  GameObject* panel = bg->gameObject();
  // Heading, back button and balance sit where the other menu screens have theirs.
  makeText(panel, "Heading", "Get more treats", {0, 318}, {600, 70}, 46, palette::paper)->bold = true;
  makeImage(panel, "BalanceIcon", Sprite{"ui_treat", {1, 1}, ""}, {298, 318}, {50, 50});
  Text* balance =
      makeText(panel, "BalanceText", "0", {425, 318}, {190, 54}, 38, palette::paper, Text::Align::Left);
  balance->bold = true;
  balance->wrap = false;
  panel->addComponent<TreatsBalance>()->balanceText = Ref<Text>(balance);

  // Treat packs.
  GameObject* packs = makePanel(panel, "PacksCard", {-420, 20}, {360, 440}, palette::panel)->gameObject();
  makeImage(packs, "Picture", Sprite{"ui_treat", {1, 1}, ""}, {0, 150}, {100, 100});
  makeText(packs, "Title", "Treat packs", {0, 75}, {330, 50}, 28, palette::ink)->bold = true;
  Button* b50 = makeButton(packs, "Buy50", "50 000 treats", {0, 2}, {290, 60}, palette::button, 24);
  Button* b300 = makeButton(packs, "Buy300", "300 000 treats", {0, -78}, {290, 60}, palette::button, 24);
  Button* b700 = makeButton(packs, "Buy700", "700 000 treats", {0, -158}, {290, 60}, palette::button, 24);

  Button* video = offer(panel, "WatchAdsButton", "Watch a video", "Watch", "ui_video", 0, palette::buttonAlt);
  Text* videoHint =
      makeText(video->gameObject()->parent(), "VideoHintText", "", {0, -55}, {330, 60}, 20, palette::ink);
  auto* hint = panel->addComponent<VideoHint>();
  hint->watchButton = Ref<Button>(video);
  hint->hintText = Ref<Text>(videoHint);
  // Invites: a smaller picture beside the title leaves room for the rules.
  GameObject* inviteCard =
      makePanel(panel, "InviteCard", {420, 20}, {360, 440}, palette::panel)->gameObject();
  makeImage(inviteCard, "Picture", Sprite{"ui_friends", {1, 1}, ""}, {-125, 172}, {64, 64});
  makeText(inviteCard, "Title", "Invite friends", {30, 172}, {260, 60}, 28, palette::ink)->bold = true;
  Button* invite =
      makeButton(inviteCard, "InviteButtonObject", "Invite", {0, -172}, {280, 66}, palette::buttonGood, 26);
  // The rules text belongs to the invite button, shown above it.
  makeText(invite->gameObject(), "InvitesDescription", "", {0, 210}, {344, 210}, 17, palette::ink);
  Text* progress = makeText(inviteCard, "ProgressText", "0/100", {0, -110}, {300, 40}, 26, palette::ink);
  progress->bold = true;

  // The outcome notice, with a tap to dismiss: a dark card with a light rim,
  // so it stands out from the panel behind it.
  Image* noticeBg = makePanel(panel, "TreatsNotification", {0, -268}, {900, 90}, palette::panel, 20);
  makePanel(noticeBg->gameObject(), "Fill", {0, 0}, {-8, -8}, {0.12f, 0.09f, 0.18f, 1}, 16, Anchor::stretch())
      ->raycastTarget = false;
  Text* noticeText = makeText(noticeBg->gameObject(), "Text", "", {0, 0}, {-20, -10}, 26, palette::paper,
                              Text::Align::Center, Anchor::stretch());
  Button* dismiss = noticeBg->gameObject()->addComponent<Button>();
  Ref<GameObject> notice(noticeBg->gameObject());
  dismiss->addListener([notice] {
    if (notice) notice->setActive(false);
  });
  dialogKeys(noticeBg->gameObject(), dismiss, dismiss);
  auto* outcome = panel->addComponent<TreatsNotice>();
  outcome->notice = notice;
  outcome->text = Ref<Text>(noticeText);
  outcome->fontSize = noticeText->fontSize;
  Ref<TreatsNotice> outcomeRef(outcome);
  for (Button* starts : {b50, b300, b700, video, invite})
    starts->addListener([outcomeRef] { outcomeRef->clear(); });
  noticeBg->gameObject()->setActive(false);

  Button* back = makeButton(panel, "BackButton", "Back", {-545, 318}, {170, 62}, palette::buttonAlt, 28);
  dialogKeys(panel, nullptr, back);
  Ref<GameObject> panelRef(panel), canvasRef(canvas);
  back->addListener([panelRef, canvasRef] {
    if (!panelRef || !canvasRef) return;
    panelRef->setActive(false);
    if (GameObject* home = canvasRef->find("MainMenuPanel")) home->setActive(true);
  });

  // The store and the social network start with the menu, not when the panel is first shown.
  GameObject* services = createObject("TreatsServices", canvas);
  auto* buy = services->addComponent<BuyTreats>();
  buy->treatsNotification = Ref<GameObject>(noticeBg->gameObject());
  buy->buy50 = Ref<GameObject>(b50->gameObject());
  buy->buy300 = Ref<GameObject>(b300->gameObject());
  buy->buy700 = Ref<GameObject>(b700->gameObject());

  auto* ads = video->gameObject()->addComponent<WatchAds>();
  ads->treatsNotification = Ref<GameObject>(noticeBg->gameObject());

  auto* fb = services->addComponent<FacebookController>();
  fb->progressText = Ref<Text>(progress);
  fb->treatsNotification = Ref<Text>(noticeText);
  fb->inviteButtonObject = Ref<GameObject>(invite->gameObject());
  fb->upgradesShop = Ref<UpgradesShop>(upgradesShop);
  Ref<FacebookController> fbRef(fb);
  invite->addListener([fbRef] {
    if (auto* f = fbRef.get()) f->InviteThroughGameRequest();
  });

  panel->setActive(false);
  return panel;
}

}  // namespace pv
