// Treats from outside the run: treat packs, rewarded videos, friend invites,
// answered by the local stand-ins.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/game_data.h"
#include "data/save_file.h"
#include "menu/menu_fixture.h"
#include "menu/upgrades_shop.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "services/buy_treats.h"
#include "services/facebook_controller.h"
#include "services/watch_ads.h"

namespace pv {
namespace {

class Services : public ::testing::Test {
 protected:
  // The folder name joins the random seed and the test name, so tests do not share save files, and
  // remove_all drops what an earlier run under the same name left. Loading the menu builds it but
  // runs no frame, so a test that needs the store connected calls frames() first.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("pawvale-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    Files::setDataDir(dir);
    // With the clock fixed, a test can place an invite exactly seven days back and the controller
    // works from the same moment.
    Clock::setFixed(*DateTime::parse("2026-06-01T12:00:00"));
    local::resetLocalServices();
    local::setInteractive(false);
    BuyTreats::resetForTests();
    recorder = std::make_shared<RecordingAnalytics>();
    setAnalytics(recorder);
    engine = std::make_unique<Engine>();
    engine->registerScene("Menu", [this] { buildMenu(); });
    engine->registerScene("Game", [] { ui::makeCanvas(); });
    engine->loadSceneNow("Menu");
  }
  void TearDown() override {
    // The engine goes first, while the fixed clock and the data folder still exist; left to the
    // fixture's own destruction it would outlast both.
    engine.reset();
    Clock::useRealClock();
    std::filesystem::remove_all(dir);
  }

  // Runs at each load of the Menu scene, so twice in a test that leaves the menu and returns.
  // Everything but the progress object is made again, and the fixture's pointers then refer to the
  // newest menu.
  void buildMenu() {
    // Only the first menu makes the controller. It is kept across loads, so treats set while
    // another scene is up are still there when the menu returns.
    if (!data) {
      GameObject* dataObject = createObject("DataController");
      data = dataObject->addComponent<DataController>();
      data->enabled = false;  // no start-up: the test owns the progress
      DataController::instance = data;
      dontDestroyOnLoad(dataObject);
    }
    GameObject* canvas = ui::makeCanvas();
    GameObject* panel = ui::makeGroup(canvas, "GetMoreTreatsPanel");
    noticeText = ui::makeText(panel, "TreatsNotification", "", {}, {600, 80});
    // The notice object and its text are one object, so a test can read the message and its
    // visibility separately. WatchAds is handed the object and FacebookController the text, but
    // both write to the same place.
    notice = noticeText->gameObject();
    notice->setActive(false);
    GameObject* shopObject = createObject("UpgradesShop");
    shop = shopObject->addComponent<UpgradesShop>();
    // BuyTreats gets its three buttons here and no reference to the notice, though its messages
    // are expected in that same text.
    buy = canvas->addComponent<BuyTreats>();
    buy->buy50 = Ref<GameObject>(ui::makeButton(panel, "Buy50", "", {}, {10, 10})->gameObject());
    buy->buy300 = Ref<GameObject>(ui::makeButton(panel, "Buy300", "", {}, {10, 10})->gameObject());
    buy->buy700 = Ref<GameObject>(ui::makeButton(panel, "Buy700", "", {}, {10, 10})->gameObject());
    Button* videoButton = ui::makeButton(panel, "WatchAdsButton", "", {}, {10, 10});
    ads = videoButton->gameObject()->addComponent<WatchAds>();
    ads->treatsNotification = Ref<GameObject>(notice);
    Button* inviteButton = ui::makeButton(panel, "InviteButtonObject", "", {}, {10, 10});
    ui::makeText(inviteButton->gameObject(), "InvitesDescription", "", {}, {10, 10});
    fb = canvas->addComponent<FacebookController>();
    fb->inviteButtonObject = Ref<GameObject>(inviteButton->gameObject());
    fb->progressText = Ref<Text>(ui::makeText(panel, "ProgressText", "", {}, {10, 10}));
    fb->treatsNotification = Ref<Text>(noticeText);
    fb->upgradesShop = Ref<UpgradesShop>(shop);
  }

  void frames(int n = 2) {
    for (int i = 0; i < n; ++i) engine->step(1 / 60.f);
  }
  // The save file is named "data" inside the test's folder; tests delete it or check for it to
  // learn whether a step saved.
  bool savedOnDisk() const { return std::filesystem::exists(dir / "data"); }

  std::filesystem::path dir;
  std::shared_ptr<RecordingAnalytics> recorder;
  std::unique_ptr<Engine> engine;
  DataController* data = nullptr;
  GameObject* notice = nullptr;
  Text* noticeText = nullptr;
  UpgradesShop* shop = nullptr;
  BuyTreats* buy = nullptr;
  WatchAds* ads = nullptr;
  FacebookController* fb = nullptr;
};

// Presses the real buttons rather than calling the Buy methods, so the link from each button to
// its pack is tested too.
TEST_F(Services, EachTreatPackIsCreditedSavedAndAnnounced) {
  struct Case {
    const char* button;
    int treats;
    const char* text;
  } cases[] = {{"Buy50", 50000, "Congrats! You have received 50000 treats!"},
               {"Buy300", 300000, "Congrats! You have received 300000 treats!"},
               {"Buy700", 700000, "Congrats! You have received 700000 treats!"}};
  frames();  // the store connects
  for (const Case& c : cases) {
    // Odd starting values tell adding from overwriting: the first pack must give 7 + 50000 =
    // 50007, while totalTreats stays at 40 because bought treats do not count toward it.
    data->treats = 7;
    data->totalTreats = 40;
    // Without this, the file saved for the previous pack would satisfy the check for this one.
    std::filesystem::remove(dir / "data");
    engine->find(c.button)->getComponent<Button>()->pressFromPlayer();
    EXPECT_TRUE(local::localStore().answer(local::LocalStore::Answer::Approve));
    frames();
    EXPECT_EQ(data->treats, 7 + c.treats);
    EXPECT_EQ(data->totalTreats, 40);
    EXPECT_TRUE(savedOnDisk());
    EXPECT_EQ(noticeText->text, c.text);
    EXPECT_TRUE(notice->activeSelf());
  }
}

// The failure has to come before the success: it sets the size to 16, and the later success
// changes the text but must leave that size alone.
TEST_F(Services, FailureNoticeIsSmallAndTheSizeStays) {
  frames();
  buy->Buy300k();
  ASSERT_TRUE(local::localStore().answer(local::LocalStore::Answer::Cancel));
  frames();
  EXPECT_EQ(noticeText->fontSize, 16);
  EXPECT_EQ(noticeText->text, "Purchase failed for the following reason: UserCancelled");
  buy->Buy50k();
  ASSERT_TRUE(local::localStore().answer(local::LocalStore::Answer::Approve));
  frames();
  EXPECT_EQ(noticeText->text, "Congrats! You have received 50000 treats!");
  EXPECT_EQ(noticeText->fontSize, 16);
}

// There is no frames() call here on purpose, since the first frame would connect the store. The
// press is still reported to analytics, but no purchase is left waiting for the player.
TEST_F(Services, PressBeforeTheStoreIsReadyIsLoggedAndReported) {
  Debug::Capture log;
  buy->Buy50k();  // before the first frame: not connected yet
  EXPECT_TRUE(log.contains(LogLevel::Info, "BuyProductID FAIL. Not initialized."));
  auto events = recorder->events(AnalyticsNames::selectContent);
  // Stops the test here if the event is missing, because the next lines index into the list.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<std::string>(events[0].params[0].value), "BuyTreats");
  EXPECT_EQ(std::get<std::string>(events[0].params[1].value), "50k_treats");
  EXPECT_EQ(local::localStore().waitingForPlayer(), 0);
}

// A confirmed product that matches no pack must still be finished. If it stayed unfinished it
// would remain in the store's list; here that list ends empty, with the treats still at 10 and no
// notice.
TEST_F(Services, UnknownProductIsConsumedWithoutCredit) {
  frames();
  Debug::Capture log;
  data->treats = 10;
  local::localStore().confirmUnknown("1m_treats");
  frames();
  EXPECT_EQ(data->treats, 10);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_TRUE(log.contains(LogLevel::Info, "ProcessPurchase: PASS. Product: '1m_treats'"));
  EXPECT_EQ(local::localStore().unfinished(), 0);
}

// Covers a purchase approved while no BuyTreats exists: the Game scene holds only a canvas. The
// purchase has to stay unfinished until a menu can credit it, otherwise the player would pay and
// get nothing.
TEST_F(Services, ConfirmationWithoutMenuWaitsForTheNextMenu) {
  frames();
  buy->Buy700k();
  engine->loadSceneNow("Game");
  // The progress object survived the load, so it can be used here; buy and the other menu pointers
  // belong to the menu that is gone until the next one is built.
  data->treats = 1;
  ASSERT_TRUE(local::localStore().answer(local::LocalStore::Answer::Approve));
  frames();
  EXPECT_EQ(data->treats, 1);
  EXPECT_EQ(local::localStore().unfinished(), 1);
  engine->loadSceneNow("Menu");  // a fresh menu
  frames(3);
  // The 1 treat held while away plus the pack of 700000, credited once.
  EXPECT_EQ(data->treats, 700001);
  EXPECT_EQ(noticeText->text, "Congrats! You have received 700000 treats!");
  EXPECT_EQ(local::localStore().unfinished(), 0);
}

// The first answer settles the purchase, so the second finds nothing waiting and returns false.
// The balance shows a single credit of 50000.
TEST_F(Services, AnsweringTwiceChangesNothing) {
  frames();
  buy->Buy50k();
  EXPECT_TRUE(local::localStore().answer(local::LocalStore::Answer::Approve));
  EXPECT_FALSE(local::localStore().answer(local::LocalStore::Answer::Approve));
  frames();
  EXPECT_EQ(data->treats, 50000);
}

// The reward depends on the roll and on how many videos were finished before. With none before, a
// roll of 25 gives 500 and 26 gives 1000, while 99 gives 4000 and only 100 reaches 15000 among
// these cases.
TEST_F(Services, VideoRewardFollowsTheRollAndTheShiftingBands) {
  struct Case {
    int videosBefore;
    int roll;
    int reward;
  } cases[] = {{0, 25, 500}, {0, 26, 1000}, {0, 100, 15000}, {0, 99, 4000}, {4, 40, 1000}, {13, 56, 2000}};
  for (const Case& c : cases) {
    // The counters carry over between videos, so each case starts them from zero and then earns
    // its own history.
    ads->firstFive = ads->secondFive = ads->thirdFive = 0;
    ads->drawRoll = [] { return 1; };
    for (int i = 0; i < c.videosBefore; ++i) ads->HandleShowResult(ads::ShowResult::Finished);
    // Clears what the warm-up videos paid, leaving only the reward of the roll under test.
    data->treats = 0;
    ads->drawRoll = [&c] { return c.roll; };
    ads->HandleShowResult(ads::ShowResult::Finished);
    EXPECT_EQ(data->treats, c.reward) << "roll " << c.roll << " after " << c.videosBefore << " videos";
  }
  // Left by the last case, roll 56 after 13 videos. The top prize that follows has wording of its
  // own.
  EXPECT_EQ(noticeText->text, "Congrats! You have received 2000 treats!");
  ads->drawRoll = [] { return 100; };
  ads->HandleShowResult(ads::ShowResult::Finished);
  EXPECT_EQ(noticeText->text, "Welp, you did it. You got 15000 treats.");
}

// Twenty finished videos move firstFive and secondFive to 20, but thirdFive stands at 15, so the
// three counters do not run in step to the end.
TEST_F(Services, CountersStopAfterFourteenVideos) {
  ads->drawRoll = [] { return 50; };
  for (int i = 0; i < 20; ++i) ads->HandleShowResult(ads::ShowResult::Finished);
  EXPECT_EQ(ads->firstFive, 20);
  EXPECT_EQ(ads->secondFive, 20);
  EXPECT_EQ(ads->thirdFive, 15);
}

// Only a finished video pays. A skipped one leaves just a warning and a hidden notice, so it is
// tried first; a failed one also tells the player. Neither moves firstFive, so neither shifts the
// reward bands.
TEST_F(Services, SkippedAndFailedVideosGiveNothing) {
  Debug::Capture log;
  ads->HandleShowResult(ads::ShowResult::Skipped);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Video was skipped - Do NOT reward the player"));
  EXPECT_FALSE(notice->activeSelf());
  ads->HandleShowResult(ads::ShowResult::Failed);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Video failed to show"));
  EXPECT_EQ(noticeText->text, "Sorry, the video failed to show. Try later.");
  EXPECT_EQ(data->treats, 0);
  EXPECT_EQ(ads->firstFive, 0);
  EXPECT_FALSE(savedOnDisk());
}

// The button's state is refreshed by frames, not at the moment the ad becomes ready, hence the
// frames() after setReady.
TEST_F(Services, VideoButtonFollowsReadinessAndResultArrivesLater) {
  frames();
  EXPECT_FALSE(ads->m_Button->interactable);
  local::localAds().setReady(true);
  frames();
  EXPECT_TRUE(ads->m_Button->interactable);
  ads->drawRoll = [] { return 1; };
  ads->m_Button->pressFromPlayer();
  EXPECT_TRUE(local::localAds().answer(ads::ShowResult::Finished));
  // The answer has been accepted but no frame has run, so nothing is credited yet. The next frames
  // deliver it, and a roll of 1 gives 500.
  EXPECT_EQ(data->treats, 0);
  frames();
  EXPECT_EQ(data->treats, 500);
  EXPECT_FALSE(local::localAds().answer(ads::ShowResult::Finished));  // nothing asked for
}

// Takes the full path from request through picker to credit: three friends at 100 treats each make
// 300. As with bought treats, totalTreats does not move.
TEST_F(Services, InvitingThreeFriends) {
  frames();
  Debug::Capture log;
  fb->InviteThroughGameRequest();
  ASSERT_TRUE(local::localSocial().answer(std::vector<std::string>{"ann", "bob", "cy"}));
  frames();
  EXPECT_EQ(data->treats, 300);
  EXPECT_EQ(noticeText->text, "Congrats! You have received 300 treats!");
  EXPECT_TRUE(log.contains(LogLevel::Info, "3 new friends were invited."));
  EXPECT_EQ(fb->progressText->text, "3/100");
  EXPECT_EQ(data->friendsInvitedThisWeek->count(), 3);
  EXPECT_EQ(data->totalTreats, 0);
}

// Calls the handler directly, so no picker or frame is involved. The repeat within one answer pays
// once, and naming her again later pays nothing and brings a different message.
TEST_F(Services, FriendNamedTwiceCountsOnce) {
  fb->HandleRequestResult({std::vector<std::string>{"ann", "ann"}, false});
  EXPECT_EQ(data->treats, 100);
  fb->HandleRequestResult({std::vector<std::string>{"ann"}, false});
  EXPECT_EQ(data->treats, 100);
  EXPECT_EQ(noticeText->text, "You've invited all of them this week already.");
}

// The boundary itself counts as expired: an invite exactly 7 days old goes, one of 6 days stays.
// The clean-up happens when the request is made, before the picker is answered.
TEST_F(Services, InvitesExpireAfterExactlySevenDays) {
  DateTime now = Clock::now();
  data->friendsInvitedThisWeek->add("old", now.addDays(-7));
  data->friendsInvitedThisWeek->add("older", now.addDays(-9));
  data->friendsInvitedThisWeek->add("recent", now.addDays(-6));
  fb->InviteThroughGameRequest();
  EXPECT_FALSE(data->friendsInvitedThisWeek->contains("old"));
  EXPECT_FALSE(data->friendsInvitedThisWeek->contains("older"));
  EXPECT_TRUE(data->friendsInvitedThisWeek->contains("recent"));
  EXPECT_TRUE(local::localSocial().picking());  // the request still went out
  // "recent" is still on the list and earns nothing; "old" was just removed and earns its 100
  // again.
  ASSERT_TRUE(local::localSocial().answer(std::vector<std::string>{"recent", "old"}));
  frames();
  EXPECT_EQ(data->treats, 100);  // only "old" counts again
}

// Compares the one save after a bulk removal with the bytes that saving after each removal would
// end in, so the shorter way cannot change the file.
TEST_F(Services, ManyExpiredInvitesGoWithOneSaveThatWritesWhatASaveEachWouldHave) {
  DateTime now = Clock::now();
  for (int i = 0; i < 300; ++i)
    data->friendsInvitedThisWeek->add(std::to_string(100000 + i), now.addDays(-7 - i % 3));
  data->friendsInvitedThisWeek->add("recent", now.addDays(-1));
  // A copy, needed twice: the loop below removes from the live list while walking this one, and
  // the list is put back from it afterwards.
  const FriendInvites before = *data->friendsInvitedThisWeek;

  // The file a save after each removal would leave in the end.
  for (auto& [friendId, when] : before.entries()) {
    // Keeps what is newer than seven days. The ages above run through 7, 8 and 9 days, so all 300
    // go and only "recent" is left.
    if (when > now.addDays(-7)) continue;
    data->friendsInvitedThisWeek->remove(friendId);
    data->saveToFile();
  }
  const std::vector<std::uint8_t> expected = test::readBytes(dir / "data");

  *data->friendsInvitedThisWeek = before;
  // Made after the saves of the loop above, which must not be counted.
  test::SaveCounter saves(dir);
  ASSERT_TRUE(saves.works());
  fb->InviteThroughGameRequest();
  EXPECT_EQ(saves.take(), 1);
  EXPECT_EQ(test::readBytes(dir / "data"), expected);
  EXPECT_EQ(data->friendsInvitedThisWeek->count(), 1);
  EXPECT_TRUE(local::localSocial().picking());

  // Nothing expired: nothing to save before the request.
  ASSERT_TRUE(local::localSocial().answer(std::nullopt));
  frames();
  // take() hands over the count and starts it again, so this drops any save made up to here and
  // the next reading covers the second request alone.
  saves.take();
  fb->InviteThroughGameRequest();
  EXPECT_EQ(saves.take(), 0);
}

// The friend list is the player's own file: whatever it holds, the game gets
// identifiers of bounded size, cut between characters, and a bounded number.
TEST_F(Services, TheFriendListIsBoundedAndCutBetweenCharacters) {
  // One mebibyte on a single line, far beyond the 128 bytes an identifier may have.
  const std::string huge(1 << 20, 'a');
  const std::string accentAtTheCut = std::string(127, 'b') + "\xC3\xA9";  // "é" straddles byte 128
  const std::string cat = "\xF0\x9F\x90\xB1";                             // a cat face, 4 bytes
  auto xCats = [&](int n) {
    std::string s = "x";  // puts every cut in the middle of a cat
    for (int i = 0; i < n; ++i) s += cat;
    return s;
  };
  // 1 + 40 × 4 = 161 bytes. A cut at 128 falls inside a cat: 31 cats end at byte 125 and a 32nd
  // would end at 129, so 31 are kept.
  const std::string cats = xCats(40);
  {
    // SetUp removed the folder, so it has to exist before the file can be opened. The enclosing
    // block closes the stream, which puts the whole list on disk before it is read.
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "friends.txt", std::ios::binary);
    out << huge << "\n"
        << accentAtTheCut << "\n"
        << cats << "\r\n"
        << "ann  \n"
        << huge << "\n";
    // More names than the list can hold, so the bound on the count is reached.
    for (int i = 0; i < 1000; ++i) out << "friend" << i << "\n";
  }
  auto friends = local::LocalSocial::friends();
  ASSERT_EQ(friends.size(), local::LocalSocial::kMaxFriends);
  struct Case {
    std::size_t index;
    std::string id;
  };
  for (const Case& c : {Case{0, std::string(128, 'a')}, Case{1, std::string(127, 'b')}, Case{2, xCats(31)},
                        Case{3, "ann"}, Case{4, "friend0"}})
    EXPECT_EQ(friends[c.index], c.id) << c.index;  // the second huge line was the first one again
  // Four distinct names come before friend0, so friend0 to friend495 fill the remaining 496 of the
  // 500 places.
  EXPECT_EQ(friends.back(), "friend495");

  // The picker shows long names cut between characters too.
  local::setInteractive(true);
  fb->InviteThroughGameRequest();
  // Returns a marker text when a row or its label is missing, so the comparison fails with a
  // readable message instead of following a null pointer.
  auto shown = [&](const char* row) {
    GameObject* r = engine->find(row);
    GameObject* label = r ? r->find("Label") : nullptr;
    return label ? label->getComponent<Text>()->text : std::string("(no ") + row + ")";
  };
  // Labels hold up to 40 bytes before the dots. Nine cats end at byte 37 and a tenth would end at
  // 41, so nine are shown.
  EXPECT_EQ(shown("Friend2"), xCats(9) + "...");
  EXPECT_EQ(shown("Friend1"), std::string(40, 'b') + "...");
  ASSERT_TRUE(local::localSocial().answer(std::nullopt));
  local::setInteractive(false);
}

// The limit counts bytes, not characters. The three-byte euro sign twice with a limit of 5 leaves
// one sign, and a four-byte cat with a limit of 3 leaves nothing at all. Text that already fits is
// returned whole.
TEST(CutBetweenCharacters, NeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string cut;
  };
  for (const Case& c :
       {Case{"abc", 3, "abc"}, Case{"abcd", 3, "abc"}, Case{"ab\xC3\xA9", 3, "ab"},
        Case{"ab\xC3\xA9", 4, "ab\xC3\xA9"}, Case{"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
        Case{"\xF0\x9F\x90\xB1", 3, ""}, Case{"", 0, ""}})
    EXPECT_EQ(local::cutBetweenCharacters(c.text, c.max), c.cut) << c.text << " / " << c.max;
}

// An answer of nullopt means the picker was closed without a choice. It must leave no trace: no
// treats, no notice, no log line about invited friends and no save.
TEST_F(Services, CancelledPickerChangesNothing) {
  fb->InviteThroughGameRequest();
  Debug::Capture log;
  ASSERT_TRUE(local::localSocial().answer(std::nullopt));
  frames();
  EXPECT_EQ(data->treats, 0);
  EXPECT_FALSE(notice->activeSelf());
  for (auto& line : log.lines()) EXPECT_EQ(line.text.find("friends were invited"), std::string::npos);
  EXPECT_FALSE(savedOnDisk());
}

TEST_F(Services, OddFriendIdentifiersAreJustData) {
  // What the network can give is kept as it is; an empty identifier or one
  // longer than friends.txt allows is not a friend, and is not taken.
  std::string longId(100000, 'x');
  std::vector<std::string> ids{std::string(128, 'y'), "../../data", "a\"b\nc", "\xF0\x9F\x90\xB1",
                               std::string("nul\0in", 6)};
  std::vector<std::string> answer = ids;
  // The refused identifiers sit between good ones, so the test also shows that a bad entry does
  // not end the reading of the answer. The 128-byte name is the longest accepted, 129 the shortest
  // too long.
  answer.insert(answer.begin() + 1, {longId, "", std::string(129, 'z')});
  fb->HandleRequestResult({answer, false});
  EXPECT_EQ(data->friendsInvitedThisWeek->count(), 5);
  EXPECT_EQ(data->treats, 500);
  // The save file still reads back, with every identifier as it was given.
  auto bytes = savefile::readAll(dir / "data");
  ASSERT_TRUE(bytes) << bytes.why();
  Result<GameData> back = savedata::deserialize(*bytes, GameData{});
  ASSERT_TRUE(back) << back.why();
  auto saved = back->friendsInvitedThisWeek->entries();
  // Must hold before the loop indexes both lists. The loop then checks order as well as content.
  ASSERT_EQ(saved.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(saved[i].first, ids[i]);
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "data"));
}

// The bound limits pay as well as the list: of 600 names offered, 500 are kept and paid, giving
// 50000 treats.
TEST_F(Services, AnAnswerKeepsAtMostFiveHundredFriends) {
  std::vector<std::string> ids;
  for (int i = 0; i < 600; ++i) ids.push_back("friend" + std::to_string(i));
  fb->HandleRequestResult({ids, false});
  EXPECT_EQ(data->friendsInvitedThisWeek->count(), 500);
  EXPECT_EQ(data->treats, 500 * 100);
  // A later answer adds no one past the bound, and repeats cost nothing.
  fb->HandleRequestResult({std::vector<std::string>{"friend0", "someone.new"}, false});
  EXPECT_EQ(data->friendsInvitedThisWeek->count(), 500);
  EXPECT_EQ(data->treats, 500 * 100);
}

// One upgrade row with only a frequency panel, standing for pickups[0].
void addUpgradeRow(UpgradesShop* shop, DataController* data, bool owned) {
  // With owned true, the row's only panel is already bought, so nothing is left to grant.
  data->pickups = {Pickup{"Milk", {}, 10, 0, owned, false}};
  GameObject* row = ui::makeGroup(shop->gameObject(), "Row0");
  ui::makeText(row, "Name", "Milk", {}, {10, 10});
  GameObject* panel = ui::makeGroup(row, "FrequencyPanel");
  ui::makeText(panel, "Label", "Frequency", {}, {10, 10});
  ui::makeImage(panel, "Lock", Sprite{"ui_lock", {1, 1}, ""}, {}, {10, 10});
  ui::makeText(panel, "Price", "10", {}, {10, 10});
  shop->pickups = {Ref<GameObject>(row)};
}

// Both cases reach 98 + 5 = 103 invites. With an upgrade left, 100 are spent on it and 3 remain;
// with none left, nothing is spent and the progress stays at 103.
TEST_F(Services, HundredInvitesGrantAnUpgradeWhileOneIsLeft) {
  struct Case {
    bool alreadyOwned;
    const char* progress;
  } cases[] = {{false, "3/100"}, {true, "103/100"}};
  for (const Case& c : cases) {
    addUpgradeRow(shop, data, c.alreadyOwned);
    data->invitesSoFar = 98;
    fb->HandleRequestResult({std::vector<std::string>{"a", "b", "c", "d", "e"}, false});
    EXPECT_EQ(fb->progressText->text, c.progress);
    EXPECT_TRUE(data->pickups[0].upgradedFrequency);
    // The same five names are used again in the next case and would earn nothing while still on
    // the list.
    data->friendsInvitedThisWeek->clear();
  }
}

}  // namespace
}  // namespace pv
