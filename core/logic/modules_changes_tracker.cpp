#include "core/logic/modules_changes_tracker.h"

#include "core/events/event_manager.h"
#include "core/events/logic_events.h"

namespace cairn {

ModulesChangesTracker::ModulesChangesTracker(std::vector<ISharedModuleWithState*> moduleWithState,
                                             EventManager& eventManager, IHashCodeProvider& hashCodeProvider)
    : _hashCodeProvider(&hashCodeProvider) {
  // Kept for the tracker's lifetime: the bus drops it when the tracker goes.
  eventManager.SubscribeTo(BindEventHandler<&ModulesChangesTracker::OnPurchaseProcessComplete>(this));
  _changeTrackers.reserve(moduleWithState.size());
  for (ISharedModuleWithState* m : moduleWithState) _changeTrackers.push_back(&m->ModuleState());
  // The states carry their hashes from their first check already.
  ComputeHash();
}

void ModulesChangesTracker::ComputeHash() {
  int32_t h = 0;
  for (const IModuleState* s : _changeTrackers) h = CombineHash(h, s->Hash());
  modulesHash_ = h;
}

void ModulesChangesTracker::CheckChangesAndComputeHash() {
  for (IModuleState* s : _changeTrackers) s->CheckChanges(*_hashCodeProvider);
  ComputeHash();
}

void ModulesChangesTracker::OnPurchaseProcessComplete(const PurchaseProcessComplete&) { CheckChangesAndComputeHash(); }

}  // namespace cairn
