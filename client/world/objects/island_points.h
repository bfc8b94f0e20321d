#pragma once
// Three more kinds of island object: a trade point where the player completes a one-time trade
// and which then shows its completed look, a wild pet the player takes into their pets, and a
// factory standing on the island, used as any work bench.

#include <cstdint>
#include <string>
#include <vector>

#include "client/character/components/character_components.h"
#include "client/world/objects/island_resources.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {

class IslandTrade;
class UniqueTrade;
struct CompleteUniqueTrade;

class IslandTradeObject final : public IslandObjectBase, public User::UsableCallbacks {
 public:
  static constexpr const char* kCompletedMiniMapIcon = "minimap_factory_green_icon";

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  std::string GetUsableID() const override { return _configId; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }

  bool IsCompleted() const { return _completed; }
  const Lifetime& GetLifetime() const { return _lifetime; }

  // Set in the template: shown once the trade is done.
  std::vector<engine::Ref<engine::GameObject>> _completedStateObjects;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCompleteTrade(const CompleteUniqueTrade& e);
  void SetCompletedState();

  const IslandTrade* _config = nullptr;
  const UniqueTrade* _tradeConfig = nullptr;
  float _proceedTimer = 0.0f;
  bool _completed = false;
  bool _subscribed = false;
  Lifetime _lifetime;
};

class IslandPet final : public IslandObjectBase {
 public:
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;

 private:
  void OnUse();
  void RefreshState();
};

class IslandFactoryObject final : public IslandObjectBase {
 public:
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  int32_t FactoryId() const { return _factoryId; }

 private:
  int32_t _factoryId = -1;
};

// The templates of these kinds named by the bundled definitions.
void InstallIslandPointTemplates(engine::World& world);

}  // namespace cairn
