#pragma once
// Script steps that answer the outside services: `store`, `ad` and `invite`.
// The local stand-ins (src/platform/local) are registered here; a test may
// register a step of its own under the same name to replace one.

#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace pv::headless {

using StepArgs = std::vector<std::string>;

struct ServiceStep {
  // When the script is read: ok, or why the arguments are wrong.
  std::function<Result<>(const StepArgs&)> check;
  // At the start of the next frame: ok, or why there was nothing to answer.
  std::function<Result<>(const StepArgs&)> answer;
};

void registerServiceStep(const std::string& name, ServiceStep step);
// Null when no step has that name ("no store/ad/social stand-in").
const ServiceStep* serviceStep(const std::string& name);

}  // namespace pv::headless
