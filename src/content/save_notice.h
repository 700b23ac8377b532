#pragma once
// The menu's save-file notice: tells the player, in plain words and once, when
// progress was restored or started afresh after a damaged save file, or when
// a save failed.

namespace pv {
class GameObject;

// Builds "SaveNotice" under the menu's canvas. Its card ("SaveNoticeCard")
// stays hidden until the data controller has something to tell; a tap on the
// card dismisses it.
GameObject* buildSaveNotice(GameObject* canvas);
}  // namespace pv
