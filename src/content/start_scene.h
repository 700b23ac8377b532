#pragma once
// The start scene, the first the app loads: one object "DataController" with
// the DataController and the catalogue. Its start-up loads the save file and
// moves on to "Menu".

namespace pv::content {

inline constexpr const char* kStartScene = "Start";

void buildStartScene();

}  // namespace pv::content
