#pragma once
// The run controller: one play of the "Game" scene. It sets the run up, ticks
// the score, ramps the difficulty, handles death, the paid continue, game over
// and its texts, the pause screen, the movement buttons, leaving the run and
// the item legend. Everything that moves in the run reads its flags through
// the RunState it publishes (run_state/run_state.h).

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "run_state/run_state.h"

namespace pv {

class Cat;
class SoundFX;

class GameControl : public Behaviour, public RunState {
 public:
  GameControl() = default;
  ~GameControl() override;

  static GameControl* instance;

  // The flags, the score and the legend switch that others read are RunState's
  // (scrollSpeed, gameOver, scoreText, isPaused, died, difficulty, ...).
  Ref<GameObject> gameOverPanel;
  float scoreIncreaseSpeed = 3;
  Ref<GameObject> buttonPausePlay;
  Sprite playSprite, pauseSprite;
  Ref<GameObject> pauseMenuBG, buttonMainMenu, buttonSettings;
  Ref<GameObject> confirmation;
  Ref<GameObject> buttonUp, buttonDown;
  Ref<GameObject> saveMePanel;
  Ref<GameObject> statusBGHP, statusBGLuck, statusBGTreats, statusHP, statusLuck, statusTreats;
  Ref<GameObject> BG1, BG2;
  Ref<GameObject> fureballCast;  // "Fureball" spelt so on purpose: dumps and scripts name "FureballCast"
  Ref<GameObject> legendContentVerbose, legendContentImages;
  Ref<Button> switchLegendType;
  Sprite plus50;
  Ref<Cat> cat;
  float maxDifficulty = 0;

 private:
  float timeRanThisFrame = 0;
  Ref<Button> pausePlay;
  float timeSinceGameEnded = 0;
  bool gameOverFirstUpdate = true;
  SystemRandom rand{0};  // replaced by a clock-seeded one at scene start
  int gameOverTextGenerated = 0;
  bool givenTreatsForWaitingLong = false;
  int timesSaved = 1;
  int baseSavePrice = 500;
  int saveHP = 3;
  float saveTotalTime = 4;
  float displaySaveMeScreenDelay = 0.65f;

 public:
  Ref<SoundFX> audioSourceFX;
  Ref<Toggle> soundFXToggle;

 private:
  bool saveTimerIsOn = false;
  float playTime = 0;
  bool controlsFading = false;

 public:
  const char* className() const override { return "GameControl"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // Death, the paid continue and game over.
  void saveMe();
  void dontSaveMe();
  Routine saveMeTimer(float totalTime);
  Routine decreaseSaveMeBar();
  Routine SavedInvulnerability(float totalTime);

  // The game-over panel's text for sequence 0 to 5.
  void handleGameOverScreens(int sequence);

  // Pause, controls and leaving the run.
  void clickOnPausePlay();
  void setScreenPause();
  void setScreenGameplay();
  void placeUpDownButtons();
  void fadeControlsOut();
  Routine fadeControlsOutCoroutine();
  void goToMainMenu();
  void clickMainMenuButton();
  void loadGameScene();
  void toggleSoundFX(bool isEnabling);

 private:
  friend struct GameControlProbe;  // tests look at the private run state

  void deathSequence();
  void gameOverBranch();
  // The item legend of the pause menu: its texts and the unlocked entries.
  void setUpLegend();
  // The window lost focus: a running run pauses itself.
  void onFocusChanged(bool focused);
  bool heldByTutorial() const;
};

}  // namespace pv
