#pragma once
// The privacy statement, shown in the game: what Pawvale keeps on this
// computer and that it sends nothing anywhere. The same facts as the privacy
// page shipped with the package.

#include <filesystem>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

// The statement for a data folder.
std::string privacyStatement(const std::filesystem::path& dataDir);

// Writes the statement with the data folder of this run when the panel shows.
class PrivacyStatement : public Behaviour {
 public:
  Ref<Text> statement;
  const char* className() const override { return "PrivacyStatement"; }
  void start() override;
};

}  // namespace pv
