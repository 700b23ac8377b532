#pragma once
// The privacy statement, shown in the game: what Pawvale keeps on this
// computer and that it sends nothing anywhere. The same facts as the privacy
// page shipped with the package.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

// The statement for a data folder.
std::string privacyStatement(const std::filesystem::path& dataDir);

// Writes the statement with the data folder of this run when the panel shows.
// With a page button (the phone layout, where the text is larger) it shows
// the statement in two pages, the button turning between them.
class PrivacyStatement : public Behaviour {
 public:
  Ref<Text> statement;
  Ref<Button> pageButton;
  int page = 0;
  const char* className() const override { return "PrivacyStatement"; }
  void start() override;
  void turnPage();

 private:
  void show();
  std::vector<std::string> pages_;
};

}  // namespace pv
