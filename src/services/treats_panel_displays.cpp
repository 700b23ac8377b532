/*
 * Rewrites the treats balance and the video hint from the current values on every late update, and
 * hides the notice on request.
 */
#include "services/treats_panel_displays.h"

#include <string>

#include "data/data_controller.h"

namespace pv {

void TreatsBalance::lateUpdate() {
  if (DataController* d = DataController::instance; d && balanceText)
    balanceText->text = std::to_string(d->treats);
}

void VideoHint::lateUpdate() {
  if (!watchButton || !hintText) return;
  hintText->text = watchButton->interactable ? "Watch it to the end\nfor 500 to 15000 treats."
                                             : "No video is ready yet.\nTry again in a moment.";
}

void TreatsNotice::clear() {
  if (text) text->text.clear();
  if (notice) notice->setActive(false);
}

// Unlike clear(), this leaves the text as it was, so showing the notice again would bring back the
// old words.
void TreatsNotice::dismiss() {
  if (notice) notice->setActive(false);
}

}  // namespace pv
