#pragma once
// The modules hash: the fold of every module state's hash in module order,
//   h = 0; for each state s: h = s.Hash XOR (h * 5101989)   (32-bit, wrapping)
// the number a command result carries and that two cores, or a client and a server, compare.
// It is recomputed after every hash-checked command and after every purchase that granted.

#include <cstdint>
#include <vector>

#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/events/lifetime.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"

namespace cairn {

class EventManager;
struct PurchaseProcessComplete;

class IModulesChangesTracker {
 public:
  virtual ~IModulesChangesTracker() = default;
  virtual int32_t ModulesHash() const = 0;
  virtual void CheckChangesAndComputeHash() = 0;
};

class ModulesChangesTracker final : public IModulesChangesTracker {
 public:
  using CairnInterfaces = di::Interfaces<IModulesChangesTracker>;
  using CairnInject = di::Inject<std::vector<ISharedModuleWithState*>, EventManager&, IHashCodeProvider&>;

  // moduleWithState: every stateful module in module order; only their states are kept.
  ModulesChangesTracker(std::vector<ISharedModuleWithState*> moduleWithState, EventManager& eventManager,
                        IHashCodeProvider& hashCodeProvider);

  int32_t ModulesHash() const override { return modulesHash_; }
  // Checks every state, then folds their hashes.
  void CheckChangesAndComputeHash() override;

  static constexpr int32_t CombineHash(int32_t now, int32_t additive) {
    return static_cast<int32_t>(static_cast<uint32_t>(additive) ^ (static_cast<uint32_t>(now) * 5101989u));
  }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void ComputeHash();
  void OnPurchaseProcessComplete(const PurchaseProcessComplete&);

  int32_t modulesHash_ = 0;
  std::vector<IModuleState*> _changeTrackers;
  IHashCodeProvider* _hashCodeProvider;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
