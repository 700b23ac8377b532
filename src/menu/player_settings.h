#pragma once
// The settings of this computer that are ours, not the save file's: the keys
// of the run's actions and the text size. They live in the preferences file;
// the panel "Keys and text" changes them.

#include <string>
#include <vector>

#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

namespace PlayerSettings {
// The text sizes offered, as scales of the designed size.
const std::vector<float>& textScales();
// Takes the keys and the text size from the preferences, and keeps the
// preferences up to date when the keys change.
void apply();
}  // namespace PlayerSettings

class KeyBindingsPanel : public Behaviour {
 public:
  // One button per rebindable action, in Keys::rebindable() order; its label
  // shows the action's key.
  std::vector<Ref<Text>> keyLabels;
  Ref<Dropdown> textSize;
  // Shown only to a player with keys or a pad (Navigation::keysSeen); the
  // text card moves to the middle without them.
  Ref<GameObject> keysCard, menuKeys, textCard;

  const char* className() const override { return "KeyBindingsPanel"; }
  void start() override;
  void lateUpdate() override;
  void onDestroy() override;
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // Waits for the next key and puts the action on it (Esc keeps the old key).
  void chooseKey(int action);
  void resetKeys();
  void setTextSize(int option);

 private:
  int choosing_ = -1;
};

}  // namespace pv
