/*
 * Ties the script words store, ad and invite to pairs of functions: check judges a step's
 * arguments when the script is read, and answer passes them to the local store, ads or social
 * object when the step is due. The answers index and dereference their arguments without testing
 * them again, so check must have passed first. Lookup and registration share one table, so a later
 * registration under a built-in name replaces that step.
 */
#include "app/headless/service_steps.h"

#include <map>

#include "platform/local/local_services.h"

namespace pv::headless {

namespace {
// Matches only the first argument; maxArgs merely caps the count, so a caller that allows a second
// one must check it itself. The messages join the words, as in approve|cancel|fail.
Result<> oneOf(const StepArgs& args, std::initializer_list<const char*> words, size_t maxArgs) {
  std::string list;
  for (const char* w : words) {
    if (!list.empty()) list += '|';
    list += w;
  }
  if (args.empty() || args.size() > maxArgs) return fail("expected " + list);
  for (const char* w : words)
    if (args[0] == w) return {};
  return fail("\"" + args[0] + "\" is not one of " + list);
}

// store approve | store cancel | store fail [REASON]
ServiceStep storeStep() {
  return {[](const StepArgs& args) -> Result<> {
            if (auto known = oneOf(args, {"approve", "cancel", "fail"}, 2); !known) return known;
            if (args.size() == 2 && args[0] != "fail") return fail("only \"store fail\" takes a reason");
            if (args.size() == 2 && !store::parsePurchaseFailureReason(args[1]))
              return fail("unknown failure reason \"" + args[1] +
                          "\" (e.g. PaymentDeclined, UserCancelled, Unknown)");
            return {};
          },
          [](const StepArgs& args) -> Result<> {
            auto& s = local::localStore();
            if (args[0] == "approve") return s.answer(local::LocalStore::Answer::Approve);
            if (args[0] == "cancel") return s.answer(local::LocalStore::Answer::Cancel);
            // The dereference relies on check having parsed this same text; a bare "store fail"
            // has no second argument and gives Unknown.
            auto reason = args.size() == 2 ? *store::parsePurchaseFailureReason(args[1])
                                           : store::PurchaseFailureReason::Unknown;
            return s.answer(local::LocalStore::Answer::Fail, reason);
          }};
}

// ad ready | notready | finished | skipped | failed
ServiceStep adStep() {
  return {[](const StepArgs& args) {
            return oneOf(args, {"ready", "notready", "finished", "skipped", "failed"}, 1);
          },
          [](const StepArgs& args) -> Result<> {
            auto& a = local::localAds();
            const std::string& w = args[0];
            if (w == "ready" || w == "notready") {
              a.setReady(w == "ready");
              return {};
            }
            if (w == "finished") return a.answer(ads::ShowResult::Finished);
            if (w == "skipped") return a.answer(ads::ShowResult::Skipped);
            // Only "failed" is left here, because check admits no other word.
            return a.answer(ads::ShowResult::Failed);
          }};
}

// invite ID... | invite cancel
ServiceStep inviteStep() {
  return {[](const StepArgs& args) -> Result<> {
            if (args.empty()) return fail("expected the picked friends' identifiers, or cancel");
            return {};
          },
          [](const StepArgs& args) -> Result<> {
            auto& s = local::localSocial();
            // The word cancel counts only when it stands alone; among several arguments it is
            // passed on as an identifier.
            if (args.size() == 1 && args[0] == "cancel") return s.answer(std::nullopt);
            return s.answer(args);
          }};
}

// Built on the first call, so a registration made during static initialisation still finds the
// built-in steps in place.
std::map<std::string, ServiceStep>& registry() {
  static std::map<std::string, ServiceStep> steps{
      {"store", storeStep()}, {"ad", adStep()}, {"invite", inviteStep()}};
  return steps;
}
}  // namespace

// Assigning over an existing name changes the map entry in place, so a pointer already returned by
// serviceStep then sees the new step.
void registerServiceStep(const std::string& name, ServiceStep step) { registry()[name] = std::move(step); }

const ServiceStep* serviceStep(const std::string& name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

}  // namespace pv::headless
