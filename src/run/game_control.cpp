/*
 * Runs one play from scene start to game over. update drives it as a small state machine: gameOver
 * wins over everything, a pause or a tutorial hold stops the clocks, and died leads into
 * deathSequence, which either offers the paid continue or ends the run. The offer's two routines
 * and saveMe share saveTimerIsOn and the routine names, so they have to be changed together.
 * Balances, records and settings go through DataController and are written with saveToFile. awake
 * has to publish the instance before start and update do any work.
 */
#include "run/game_control.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "audio/sound_fx.h"
#include "cat/cat.h"
#include "data/data_controller.h"
#include "data/difficulties.h"
#include "data/item_kinds.h"
#include "data/utils.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

GameControl* GameControl::instance = nullptr;

namespace {

// The continue offer comes back this long after death, and again every time
// this has passed while it stays up.
constexpr float saveMeScreenDelay = 0.65f;
constexpr float invulnerableAfterSave = 2.5f;
// The game-over line that announces this gift spells the number out itself, so both have to change
// together.
constexpr int treatsForWaitingLong = 200000;

DataController& progress() {
  if (!DataController::instance) throw MissingObject("GameControl: no DataController");
  return *DataController::instance;
}

std::string flag(bool b) { return b ? "true" : "false"; }

// 2, 0.2, 10.5: no trailing zeros.
std::string number(float v) {
  // Stream output drops the zeros that std::to_string would add: 2 gives "2", not "2.000000".
  std::ostringstream out;
  out << v;
  return out.str();
}

// A direct child the scene must provide.
GameObject& childNamed(GameObject& parent, const std::string& name) {
  if (GameObject* c = parent.find(name)) return *c;
  throw MissingObject(parent.path() + " has no child \"" + name + "\"");
}

// Turns a component missing from the scene into an exception that names the object's path and the
// missing part, so callers can use the reference without a null check.
template <class T>
T& componentOn(GameObject& go, const char* what) {
  if (T* c = go.getComponent<T>()) return *c;
  throw MissingObject(go.path() + " has no " + what);
}

// First catalogue record of that name; null (reported) when the catalogue lacks it.
const Pickup* findPickup(const std::string& name) {
  for (const Pickup& p : progress().pickups)
    if (p.name == name) return &p;
  Debug::logError("GameControl: no pick up named \"" + name + "\" in the catalogue");
  return nullptr;
}

// A name the catalogue lacks counts as not upgraded, so the legend falls back to the basic
// numbers.
bool upgradedPower(const std::string& name) {
  const Pickup* p = findPickup(name);
  return p && p->upgradedPower;
}

void setActive(const Ref<GameObject>& go, bool on) { go->setActive(on); }

}  // namespace

GameControl::~GameControl() {
  if (instance == this) instance = nullptr;
}

std::vector<std::pair<std::string, std::string>> GameControl::debugFields() const {
  return {{"score", std::to_string(score)}, {"difficulty", number(difficulty)},
          {"isPaused", flag(isPaused)},     {"died", flag(died)},
          {"gameOver", flag(gameOver)},     {"timesSaved", std::to_string(timesSaved)}};
}

void GameControl::awake() {
  // The first controller to wake publishes itself twice, as instance and as RunState::current. A
  // later one destroys its own object and leaves both pointers alone.
  if (!instance) {
    instance = this;
    RunState::current = this;
  } else if (instance != this) {
    destroy(gameObject());
  }
}

void GameControl::start() {
  if (instance != this) return;  // a second controller is on its way out
  DataController& data = progress();

  legendScrollView = isVerboseLegend ? legendScrollviewVerbose : legendScrollviewImages;

  // Cleared at the start of the first run. The music player, created before
  // this behaviour, has already seen the flag in this same scene start.
  data.isFirstLaunch = false;

  placeUpDownButtons();

  pausePlay = buttonPausePlay->getComponent<Button>();
  // The two callbacks below hold a Ref rather than a raw this; the focus handler tests it before
  // use, since it is registered with the application and not with this object.
  Ref<GameControl> self(this);
  pausePlay->addListener([self] { self->clickOnPausePlay(); });

  // With no record for the chosen difficulty, saveHP keeps its default of 3 and the other two keep
  // the values they already have.
  if (const Difficulty* level = difficultyFor(data.userDifficulty)) {
    saveHP = level->continueLives;
    difficulty = level->startDifficulty;
    maxDifficulty = level->maxDifficulty;
  }

  // The index comes from saved progress, so it is checked against the catalogue first: -1, or 5
  // with five backgrounds, ends in the error below.
  if (data.selectedBackground >= 0 && data.selectedBackground < static_cast<int>(data.backgrounds.size())) {
    SpriteRenderer& strip1 = componentOn<SpriteRenderer>(*BG1, "sprite renderer");
    strip1.sprite = data.backgrounds[static_cast<size_t>(data.selectedBackground)].sprite;
    componentOn<SpriteRenderer>(*BG2, "sprite renderer").sprite = strip1.sprite;
  } else {
    Debug::logError("GameControl: selected background " + std::to_string(data.selectedBackground) +
                    " is not in the catalogue; keeping the scene's background");
  }

  rand = clockSeededRandom();

  setUpLegend();

  if (const Pickup* treatsGain = findPickup("TreatsGain")) {
    // In points per second at base difficulty: 0.5 gives a point every 2 s, 0.3 one about every
    // 3.3 s.
    scoreIncreaseSpeed = treatsGain->upgradedFrequency ? 0.5f : 0.3f;
    pointsForPickup = treatsGain->upgradedPower ? 5 : 3;
  }

  scrollSpeed = data.spawnMode != 0 ? -2.0f : -4.0f;

  soundFXToggle->setIsOn(data.settings->enableSoundFX);

  // Not in the game's rules: a run that loses the window's focus pauses, so
  // the cat is not left running unattended. Resuming stays the player's choice.
  Application::setFocusHandler([self](bool focused) {
    if (GameControl* run = self.get()) run->onFocusChanged(focused);
  });
}

void GameControl::update() {
  if (instance != this) return;
  // Tested before the pause, because the game-over panel needs its branch on every frame to
  // advance the timed texts.
  if (gameOver) {
    gameOverBranch();
    return;
  }
  if (isPaused || heldByTutorial()) return;

  float frame = Time::deltaTime();
  float playTimeBefore = playTime;
  // Despite its name this adds up over frames, from one point to the next. With scoreIncreaseSpeed
  // 0.5 and difficulty at twice baseDifficulty the threshold below is 1 / (0.5 * 2) = 1 s.
  timeRanThisFrame += frame;
  // The difficulty clock stands still until the tutorial is over, while the score timer above runs
  // regardless.
  if (progress().isTutorialOver) playTime += frame;

  // At most one point a frame; time beyond the threshold is dropped.
  if (timeRanThisFrame >= 1.0f / (scoreIncreaseSpeed * (difficulty / static_cast<float>(baseDifficulty)))) {
    score = saturatingAdd(score, 1);
    scoreText->text = counterText(score);
    timeRanThisFrame = 0;
  }

  // +1 on the frame on which playTime reaches or passes 15, 30, 45, ... s. A
  // frame that starts exactly on a mark has already counted it.
  float whole = std::floor(playTime);
  // Going from 14.99 to 15.01, whole is 15 and the old time rounds up to 15, so it counts. On the
  // next frame the old time rounds up to 16 and it does not. The test against 1 keeps out the mark
  // at 0, and maxDifficulty caps the ramp.
  if (playTime > 1 && std::fmod(whole, 15.0f) == 0 && std::fmod(std::ceil(playTimeBefore), 15.0f) == 0 &&
      playTimeBefore < whole && difficulty < maxDifficulty)
    difficulty += 1;

  if (died) deathSequence();
}

void GameControl::onDestroy() {
  // A duplicate controller that is destroyed must not take the focus handler or the published
  // pointers away from the live one.
  if (instance == this) {
    Application::setFocusHandler(nullptr);
    instance = nullptr;
    if (RunState::current == this) RunState::current = nullptr;
  }
}

bool GameControl::heldByTutorial() const {
  return TutorialHandler::instance && TutorialHandler::instance->pauseForExplanation;
}

void GameControl::onFocusChanged(bool focused) {
  // clickOnPausePlay is a toggle, so without the isPaused test losing focus during a pause would
  // resume the run.
  if (focused || isPaused || gameOver || died || heldByTutorial()) return;
  // A missing scene object makes the pause code throw. It is logged here instead of passing into
  // the platform's callback; isPaused has been flipped by then, so the run stands still even if
  // part of the pause menu did not appear.
  try {
    clickOnPausePlay();
  } catch (const std::exception& e) {
    Debug::logError(std::string("GameControl: pausing on focus loss: ") + e.what());
  }
}

// --- Death, the paid continue and game over --------------------------------

void GameControl::deathSequence() {
  // update comes here on every frame while died is set, so these steps repeat and must bear
  // repetition. The collider stays off until SavedInvulnerability turns it on again.
  GameObject& catObject = *cat->gameObject();
  componentOn<Collider2D>(catObject, "collision shape").enabled = false;
  Animator& anim = componentOn<Animator>(catObject, "animator");
  anim.resetTrigger("CatUndies");
  anim.setTrigger("CatDies");

  // Gives the death animation time before the offer. The delay is set again at the end, so the
  // balance check and the panel are redone every 0.65 s while the cat stays dead.
  if (displaySaveMeScreenDelay > 0) {
    displaySaveMeScreenDelay -= Time::deltaTime();
    return;
  }

  // The price in treats; it cannot pass the largest balance there is.
  int price =
      static_cast<int>(std::min<long long>(static_cast<long long>(timesSaved) * baseSavePrice, INT_MAX));
  // A balance equal to the price is enough. A player who cannot pay goes straight to game over
  // without seeing the offer.
  if (progress().treats < price) {
    dontSaveMe();
  } else {
    saveMePanel->setActive(true);
    // The repeated passes must not start the countdown again, or the offer would have several
    // timers running at once.
    if (!saveTimerIsOn) {
      startRoutine("decreaseSaveMeBar", decreaseSaveMeBar());
      startRoutine("saveMeTimer", saveMeTimer(saveTotalTime));
      saveTimerIsOn = true;
    }
    setActive(buttonPausePlay, false);
    setActive(buttonDown, false);
    setActive(buttonUp, false);
    GameObject& saveMeButton = childNamed(*saveMePanel, "SaveMeButton");
    componentOn<Text>(childNamed(saveMeButton, "TreatsText"), "text").text = std::to_string(price);
  }
  displaySaveMeScreenDelay = saveMeScreenDelay;
}

// Ends the run when the offer has been up for totalTime seconds, unless saveMe stops the routine
// first.
Routine GameControl::saveMeTimer(float totalTime) {
  for (;;) {
    if (totalTime > 0) {
      totalTime -= Time::deltaTime();
      co_await nextFrame();
    } else {
      dontSaveMe();
      co_return;
    }
  }
}

Routine GameControl::decreaseSaveMeBar() {
  for (;;) {
    Scrollbar& bar = componentOn<Scrollbar>(childNamed(childNamed(*saveMePanel, "SaveMeButton"), "Scrollbar"),
                                            "scroll bar");
    // Ten steps of 0.1, one every 4 / 10 = 0.4 s, empty a full bar over the offer's four seconds.
    // The loop has no end of its own; saveMe stops it by name.
    bar.setSize(bar.size() - 0.1f);
    co_await waitSeconds(saveTotalTime / 10);
  }
}

// Reached from the timer as well as from deathSequence when the balance is too small. Setting
// gameOver makes the next update take gameOverBranch instead of deathSequence.
void GameControl::dontSaveMe() {
  saveMePanel->setActive(false);
  (instance ? instance : this)->gameOver = true;
}

// Expects an offer that deathSequence has already checked against the balance; it takes the price
// without comparing again.
void GameControl::saveMe() {
  GameObject& catObject = *cat->gameObject();
  Animator& anim = componentOn<Animator>(catObject, "animator");
  anim.resetTrigger("CatDies");
  anim.setTrigger("CatUndies");

  // Cleared so that update stops calling deathSequence, which would switch the collider off again
  // on each frame.
  died = false;
  saveMePanel->setActive(false);

  // The names must match those given to startRoutine in deathSequence. A timer left running would
  // call dontSaveMe and end the run that was just paid for.
  stopRoutine("saveMeTimer");
  stopRoutine("decreaseSaveMeBar");

  DataController& data = progress();
  // Computed as in deathSequence, so the charge equals the price on the button: 500 for the first
  // continue, 1000 for the second, 1500 for the third. The product is a long long and is cut to
  // INT_MAX, which can still be negated as an int.
  long long price = static_cast<long long>(timesSaved) * baseSavePrice;
  data.treats = saturatingAdd(data.treats, -static_cast<int>(std::min<long long>(price, INT_MAX)));
  data.saveToFile();

  cat->setHP(saveHP);
  cat->HPAmount->text = counterText(saveHP);

  // Raised only after the price is taken; earlier, the player would pay the next continue's price.
  timesSaved = saturatingAdd(timesSaved, 1);

  setActive(buttonPausePlay, true);
  setActive(buttonDown, true);
  setActive(buttonUp, true);
  // Lets the next death start a fresh countdown, for which the bar is filled again below.
  saveTimerIsOn = false;

  componentOn<Scrollbar>(childNamed(childNamed(*saveMePanel, "SaveMeButton"), "Scrollbar"), "scroll bar")
      .setSize(1);

  startRoutine("SavedInvulnerability", SavedInvulnerability(invulnerableAfterSave));
}

// Keeps the cat half transparent with its collider still off for totalTime seconds, then restores
// both. The colour is set anew on each frame, so a change made elsewhere in that time does not
// last.
Routine GameControl::SavedInvulnerability(float totalTime) {
  while (totalTime > 0) {
    totalTime -= Time::deltaTime();
    componentOn<SpriteRenderer>(*cat->gameObject(), "sprite renderer").color = {1, 1, 1, 0.5f};
    co_await nextFrame();
  }
  componentOn<SpriteRenderer>(*cat->gameObject(), "sprite renderer").color = Color::white();
  componentOn<Collider2D>(*cat->gameObject(), "collision shape").enabled = true;
}

void GameControl::gameOverBranch() {
  gameOverPanel->setActive(true);
  setActive(buttonPausePlay, false);
  setActive(buttonDown, false);
  setActive(buttonUp, false);

  // The branch runs on every frame after game over, but the score may be banked only once. This
  // flag guards that, along with the counters, the save and the choice of text.
  if (gameOverFirstUpdate) {
    setActive(buttonMainMenu, true);
    setActive(buttonSettings, true);

    // Each check sees the counters raised before it and the lifetime treats
    // without this run's score.
    DataController& data = progress();
    // gamesAfter is a pointer to a DataController member, so the table decides which counter each
    // unlocked step raises.
    for (const UnlockStep& step : unlockSteps)
      if (Utils::isUnlocked(step.number)) data.*step.gamesAfter = saturatingAdd(data.*step.gamesAfter, 1);

    data.treats = saturatingAdd(data.treats, score);
    data.highScore = std::max(data.highScore, score);
    data.totalTreats = saturatingAdd(data.totalTreats, score);
    data.totalGamesPlayed = saturatingAdd(data.totalGamesPlayed, 1);

    data.saveToFile();

    timeSinceGameEnded = 0;
    // Drawn once and kept, so the panel follows one sequence instead of jumping between texts from
    // frame to frame.
    gameOverTextGenerated = rand.next(0, 6);
    gameOverFirstUpdate = false;
  }

  handleGameOverScreens(gameOverTextGenerated);
}

// --- Game-over texts -------------------------------------------------------

void GameControl::handleGameOverScreens(int sequence) {
  if (sequence < 0 || sequence > 5) return;
  GameObject* textObject = gameOverPanel->child(0);
  if (!textObject) throw MissingObject(gameOverPanel->path() + " has no text child");
  Text& text = componentOn<Text>(*textObject, "text");
  // A font size of 0 keeps the current one: "Who's there?" stays at the 46 set by "Knock knock."
  auto show = [&text](const char* line, int fontSize = 0) {
    if (fontSize > 0) text.fontSize = fontSize;
    text.text = line;
  };

  if (sequence == 0) {
    text.text = "You got " + std::to_string(score) + " treats.\nAstonishing.";
    return;
  }
  // Sequence 0 has returned already, as its text does not depend on time. The others measure
  // seconds since the panel came up.
  timeSinceGameEnded += Time::deltaTime();
  float t = timeSinceGameEnded;

  switch (sequence) {
    case 1:
      // Before 20 s no branch writes, so the panel keeps the text it has from the scene; sequence
      // 2 does the same for its first 40 s.
      if (t >= 20 && t < 30)
        show("Or is it?");
      else if (t >= 30)
        show("Of course it is! What are you doing staring at a 'game over' screen?", 30);
      break;
    case 2:
      if (t >= 40 && t < 80)
        show("What are you waiting for? Nothing is going to happen.", 30);
      else if (t >= 80 && t < 120)
        show("No, seriously.", 46);
      else if (t >= 120 && t < 160)
        show("You need to find something better to do.", 40);
      else if (t >= 160 && !givenTreatsForWaitingLong) {
        show("Fine, here are extra 200000 treats. Now please leave.", 30);
        // Saved at once, since this run's normal save is already past. The flag set below keeps
        // later frames from granting the treats again.
        DataController& data = progress();
        data.treats = saturatingAdd(data.treats, treatsForWaitingLong);
        data.saveToFile();
        // Only the display includes the gift; score itself stays as it was. A score of 120 is
        // shown as the counter text for 200120.
        scoreText->text = counterText(saturatingAdd(score, treatsForWaitingLong));
        givenTreatsForWaitingLong = true;
      }
      break;
    case 3:
      if (t < 5)
        show("Knock knock.", 46);
      else if (t < 20)
        show("Who's there?");
      else
        show("There is no knock knock jokes here, you've wasted your time.", 30);
      break;
    case 4:
      if (t < 5)
        show("Do you like haikus?", 46);
      else if (t < 10)
        show("Here is one for you:\nAbominable\nAbominable Snowman\nAbominable", 30);
      else if (t < 15)
        show("And here is an even better one:\nAbominable\nAbominable Snowman\nAbominable", 25);
      else
        show("Oh wait, it's the same one. My bad.", 40);
      break;
    case 5:
      if (t < 5)
        show("I have only two words to say to you right now.", 30);
      else
        show("Lorem Ipsum ;)", 46);
      break;
    default:
      break;
  }
}

// --- Pause, controls and leaving the run -----------------------------------

void GameControl::clickOnPausePlay() {
  bool wasPaused = isPaused;
  isPaused = !isPaused;
  // The projectile moves by its body's velocity, which isPaused does not touch, so pausing has to
  // zero it. Resuming sets a fixed 25 along x instead of a remembered speed. An inactive
  // projectile is left alone.
  Rigidbody2D* projectile =
      fureballCast && fureballCast->activeSelf() ? fureballCast->getComponent<Rigidbody2D>() : nullptr;

  if (wasPaused) {
    componentOn<Image>(*buttonPausePlay, "image").sprite = pauseSprite;
    setActive(pauseMenuBG, false);
    setActive(buttonMainMenu, false);
    setActive(buttonSettings, false);
    setActive(legendScrollView, false);
    switchLegendType->gameObject()->setActive(false);
    setActive(buttonDown, true);
    setActive(buttonUp, true);
    for (const Ref<GameObject>* status :
         {&statusBGHP, &statusBGLuck, &statusBGTreats, &statusHP, &statusLuck, &statusTreats})
      setActive(*status, true);
    if (projectile) projectile->velocity = {25, 0};
    setScreenGameplay();
  } else {
    componentOn<Image>(*buttonPausePlay, "image").sprite = playSprite;
    setActive(pauseMenuBG, true);
    setActive(buttonMainMenu, true);
    setActive(buttonSettings, true);
    setActive(legendScrollView, true);
    switchLegendType->gameObject()->setActive(true);
    setActive(buttonDown, false);
    setActive(buttonUp, false);
    for (const Ref<GameObject>* status :
         {&statusBGHP, &statusBGLuck, &statusBGTreats, &statusHP, &statusLuck, &statusTreats})
      setActive(*status, false);
    if (projectile) projectile->velocity = {0, 0};
    setScreenPause();
  }
}

void GameControl::setScreenPause() { analytics().setCurrentScreen("Pause", ""); }

void GameControl::setScreenGameplay() { analytics().setCurrentScreen("Gameplay", ""); }

void GameControl::placeUpDownButtons() {
  DataController& data = progress();
  RectTransform& up = componentOn<RectTransform>(*buttonUp, "rectangle");
  RectTransform& down = componentOn<RectTransform>(*buttonDown, "rectangle");
  // One-hand mode puts both buttons on one side. The left-handed places are the right-handed ones
  // moved by -707.1 in x (157.4 to -549.7, 555.8 to -151.3), so their spacing stays the same. With
  // neither setting on, the scene's own layout stands.
  if (data.isOneHandControls) {
    up.sizeDelta = {35, 90};
    down.sizeDelta = {35, 90};
    up.anchoredPosition = {157.4f, 243.3f};
    down.anchoredPosition = {555.8f, 80.8f};
    if (data.isLeftHanded) {
      up.anchoredPosition = {-549.7f, 243.3f};
      down.anchoredPosition = {-151.3f, 80.8f};
    }
  } else if (data.isLeftHanded) {
    up.anchoredPosition = {-398.7f, 37.8f};
    down.anchoredPosition = {398.7f, 37.8f};
  }
}

void GameControl::fadeControlsOut() {
  // The flag is never cleared, so the fade starts at most once in a run, however often a caller
  // asks for it.
  if (controlsFading) return;
  startRoutine("fadeControlsOutCoroutine", fadeControlsOutCoroutine());
  controlsFading = true;
}

Routine GameControl::fadeControlsOutCoroutine() {
  for (;;) {
    Image& up = componentOn<Image>(*buttonUp, "image");
    Color c = up.color;
    if (c.a <= 0) co_return;
    // From full opacity this takes three seconds. The up button's alpha is the master copy,
    // written to both buttons and both arrows so that the four images fade together; the buttons
    // themselves stay active.
    c.a -= Time::deltaTime() / 3;
    up.color = c;
    componentOn<Image>(childNamed(*buttonUp, "ImageArrow"), "image").color = c;
    componentOn<Image>(*buttonDown, "image").color = c;
    componentOn<Image>(childNamed(*buttonDown, "ImageArrow"), "image").color = c;
    co_await nextFrame();
  }
}

void GameControl::goToMainMenu() {
  // After game over, gameOverBranch has already banked the score, and adding it here would count
  // it twice. Leaving early banks the treats and the high score but raises neither
  // totalGamesPlayed nor the unlock counters.
  if (!gameOver) {
    DataController& data = progress();
    data.treats = saturatingAdd(data.treats, score);
    data.highScore = std::max(data.highScore, score);
    data.totalTreats = saturatingAdd(data.totalTreats, score);
    data.saveToFile();
  }
  SceneManager::loadScene("Menu");
}

void GameControl::clickMainMenuButton() {
  if (gameOver) {
    goToMainMenu();
  } else {
    // Leaving a run that is still going ends it, so the player is asked first.
    confirmation->setActive(true);
  }
}

void GameControl::loadGameScene() { SceneManager::loadScene("Game"); }

void GameControl::toggleSoundFX(bool isEnabling) {
  DataController& data = progress();
  if (isEnabling) {
    audioSourceFX->toggleOn();
    audioSourceFX->audioSource->setVolume(SoundFX::effectVolume(data.settings->volume, true));
  } else {
    audioSourceFX->toggleOff();
    audioSourceFX->audioSource->setVolume(0);
  }
  // start reads this back to set the toggle in the next run.
  data.settings->enableSoundFX = isEnabling;
  data.saveToFile();
}

// --- The item legend -------------------------------------------------------

void GameControl::setUpLegend() {
  GameObject& verbose = *legendContentVerbose;
  GameObject& images = *legendContentImages;
  // Writes a line into the first child of a verbose entry. An entry or child the scene lacks
  // throws, which also cuts start short, so renaming one in the scene means renaming it here.
  auto explain = [&verbose](const char* entry, const std::string& line) {
    GameObject* text = childNamed(verbose, entry).child(0);
    if (!text) throw MissingObject(verbose.path() + "/" + entry + " has no text child");
    componentOn<Text>(*text, "text").text = line;
  };
  auto n = [](int number) { return std::to_string(number); };

  explain("ScoreBoost", "Score boost: Bank error in your favor, collect " +
                            n(upgradedPower("ScoreBoost") ? 50 : 25) + " treats. \nAffected by luck.");
  explain("Lightning",
          "Lightning: Damages a dry cat for " + n(1) + " lives. Damages a wet cat for " + n(3) +
              " lives. Don't think about why a lightning would strike a cat.\nAffected by luck.");
  // The first name is the scene's entry, the one given to upgradedPower is the catalogue's. They
  // differ here, and also for Clover (LuckUp) and Octopuss (LuckDown).
  explain("Fish", "Fresh fish: Is very yummy. But the bones kinda suck. Restores " +
                      n(upgradedPower("FreshFish") ? 2 : 1) + " lives.\nAffected by luck.");
  explain("Milk",
          "Milk: Restores " + n(upgradedPower("Milk") ? 2 : 1) +
              " lives. Lactose free and vegan options available at no extra charge.\nAffected by luck.");
  explain("Clover",
          "Lucky clover: Increases luck by " + n(upgradedPower("LuckUp") ? 5 : 2) +
              " up to 25 maximum. Lucky cat has a chance to double the effects of good items, and to "
              "avoid effects of bad ones. Cancells the effect of octopuss.");
  // The legend entry "Octopuss" is spelt so on purpose: scene dumps and
  // scripts name it so.
  explain(
      "Octopuss",
      "Octopuss: Gets startled easily and inks whatever startled it. The ink makes you an unlucky black cat. "
      "Decreases luck by " +
          n(upgradedPower("LuckDown") ? 8 : 10) +
          " up to -25 maximum. Negative luck has effects opposite to positive luck.");
  // For harmful items the upgrade gives the smaller number: 1 life instead of 2 here, 8 luck
  // instead of 10 above.
  explain("Doggo", "Doggo: Is friendly. But not to cats. What a hypocrite. Damages " +
                       n(upgradedPower("Doggo") ? 1 : 2) + " lives.\nAffected by luck.");
  explain("VacuumCleaner",
          "Vacuum cleaner: VACUUUUUM CLEANER!!!11!!!1!!11one!1 RUN FOR YOUR LIFE!!! Damages " +
              n(upgradedPower("VacuumCleaner") ? 1 : 2) + " lives.\nAffected by luck.");
  explain("CatHospital", "Cat hospital: 2 out of 10 times, it restores " +
                             n(upgradedPower("CatHospital") ? 2 : 1) +
                             " lives and cures all negative long term effects. The other 8 times all the cat "
                             "doctors are taking a nap. Affected by luck.");
  explain("Poison",
          "Skunk: Makes you a smelly cat. A smelly cat loses " + n(1) + " health every " +
              n(upgradedPower("Poison") ? 3 : 2) +
              " seconds, but it scares away all bad items.\nIs active until cured by Air Freshener or "
              "the Cat Hospital.");

  // Each reached step, in step order, replaces the placeholders of its kinds
  // by their entries, in both views (the picture view has no entry for some).
  for (int step = 1; step <= 7; ++step) {
    if (!unlockStepReached(step)) continue;
    std::vector<const ItemKind*> brought;
    for (const ItemKind& kind : itemKinds()) {
      // A kind without a legend entry or without a placeholder has nothing to swap.
      if (kind.unlockStep != step || kind.legendEntry[0] == '\0' || kind.lockedEntry[0] == '\0') continue;
      // Kinds of one step may share an entry. Only the first is kept, so the upgrade check further
      // down asks about that kind's name alone.
      bool sameEntry = std::any_of(brought.begin(), brought.end(), [&](const ItemKind* k) {
        return std::string(k->legendEntry) == kind.legendEntry;
      });
      if (!sameEntry) brought.push_back(&kind);
    }
    if (brought.empty()) continue;
    // Placeholders go first and entries come on last, after their pictures are set. The picture
    // view is touched only for kinds marked inPictureView, because childNamed throws on a missing
    // child.
    for (const ItemKind* kind : brought) childNamed(verbose, kind->lockedEntry).setActive(false);
    for (const ItemKind* kind : brought)
      if (kind->inPictureView) childNamed(images, kind->lockedEntry).setActive(false);
    for (const ItemKind* kind : brought)
      if (kind->poweredPicture && upgradedPower(kind->name))
        componentOn<Image>(childNamed(verbose, kind->legendEntry), "image").sprite = plus50;
    for (const ItemKind* kind : brought) childNamed(verbose, kind->legendEntry).setActive(true);
    for (const ItemKind* kind : brought)
      if (kind->inPictureView) childNamed(images, kind->legendEntry).setActive(true);
  }
}

}  // namespace pv
