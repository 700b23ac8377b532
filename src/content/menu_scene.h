#pragma once
// The "Menu" scene: home screen, age question, settings, the three shops,
// credits and the get-more-treats panel, under "Canvas".
//
// Canvas/
//   MainMenuPanel/ Title, HeroCat, StartGameButton, ShopButton, SettingsButton,
//     CreditsButton, StatusCard/{TreatsAmountInMainMenu, HighScore,
//     SetScreenGetMoreTreatsButton}, ItemGallery/{ScoreBoost, LockedScoreBoost, ...}
//   ShopPanel/ SetScreenHomeButton, TreatsAmountInShop, SetScreenGetMoreTreatsButton,
//     SetScreenSkinsButton, SetScreenBGsButton, SetScreenPickupsButton,
//     SkinsTab/Skin0.., BackgroundsTab/Background0.., UpgradesTab/Pickup0..
//     (each Pickup row: Info, FrequencyBuyButton, [PowerBuyButton])
//   SettingsPanel/ SoundCard/{VolumeSlider, VolumeValue, SoundFXToggle, CalmToggle,
//     MediumToggle, BouncyToggle}, GameplayCard/{SpawnModeDropdown, DifficultyDropdown,
//     OneHandControlsToggle, LeftHandedToggle}, ResetProgressButton,
//     ViewPrivacyPolicyButton, ResetConfirmation/Card/{ConfirmResetButton,
//     CancelResetButton}, SetScreenHomeButton
//   CreditsPanel/ SetScreenHomeButton
//   GetMoreTreatsPanel/ (the treats panel, TreatsNotification)
//   AgeScreenPanel/Card/{ConfirmOver13Button, DeclineOver13Button}
// and the root objects MenuController, SkinsShop, BackgroundsShop, UpgradesShop,
// SoundFX, MenuPurringAudio.

namespace pv {

// Builds the scene into the scene being loaded. Rows of the shops follow the
// catalogues of DataController::instance.
void buildMenuScene();

}  // namespace pv
