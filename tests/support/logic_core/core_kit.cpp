/*
 * Assembles the settings for test cores from the objects a CoreKit holds, so cores made from one
 * kit share its clock, log and hash maps, and folds state hashes into one value.
 */
#include "tests/support/logic_core/core_kit.h"

#include "core/logic/modules_changes_tracker.h"

namespace cairn::testsupport {

CoreKit::CoreKit(const CodeLibrary& library)
    : HashMaps(std::make_shared<SharedLogicHashMaps>(library)), Loggers(MakeCapturingLoggerFactory(Log)) {}

std::shared_ptr<SharedLogicSettings> CoreKit::Settings(std::optional<ModuleStateList> save,
                                                       std::shared_ptr<Definitions> defs) const {
  return std::make_shared<SharedLogicSettings>(Serializer, Loggers, std::move(defs), HashMaps, Analytics,
                                               std::move(save), Timer);
}

// An empty list folds to 0.
int32_t FoldHashes(const std::vector<int32_t>& hashes) {
  int32_t h = 0;
  for (int32_t s : hashes) h = ModulesChangesTracker::CombineHash(h, s);
  return h;
}

}  // namespace cairn::testsupport
