#pragma once
// The passage objects of a location: doors that open, wait for levers, need a key or are broken
// down (LocationDoorBehaviour), the levers they wait for (LocationLeverBehaviour) and the lock
// markers over both. The logic keeps their state: a use is a command, followed by a fresh read;
// a lever's switch reaches the doors as the logic's SwitchLocationLeverEvent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/character/rendering/scene_utilities.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/unlockable_object.h"
#include "core/events/lifetime.h"
#include "engine/render/renderer.h"

namespace cairn {

class Definitions;
class IDoorVisualizer;
class LocationDoorDef;
class LocationLever;
struct LocationMapPointDef;
struct SwitchLocationLeverEvent;

// Callbacks raised in the order they were added; a copy of the component starts with none.
class ObjectSignal {
 public:
  ObjectSignal() = default;
  ObjectSignal(const ObjectSignal&) {}
  ObjectSignal& operator=(const ObjectSignal&) { return *this; }
  void Add(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void Raise() const {
    const std::vector<std::function<void()>> now = handlers_;
    for (const auto& handler : now) handler();
  }

 private:
  std::vector<std::function<void()>> handlers_;
};

class LocationDoorBehaviour final : public IslandObjectBase, public IUnlockableObject {
 public:
  LocationDoorBehaviour() = default;
  LocationDoorBehaviour(const LocationDoorBehaviour& original);
  ~LocationDoorBehaviour() override;

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  void Unlock() override;

  // How the player uses a door broken with that tool: an axe chops, a pickaxe picks, anything
  // else (or no such tool) is a long pick-up.
  static User::UseID GetToolUseType(const Definitions& definitions, const std::string& toolId);

  // Raised when every lever the door is linked to is on (during Init too).
  ObjectSignal BecameReadyToOpen;
  const std::string& Id() const { return _id; }
  bool NeedCheckLevers() const { return _needCheckLevers; }
  bool IsSpecialUse() const { return _isSpecialUse; }

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshState(bool silently);
  void ConfigureInteraction();
  void CheckLastUse();
  void OnUse();
  void OnFailUse();
  void ProcessInteraction();
  void SetInactiveState();
  bool HasLinkWithLever() const;
  bool IsLinkedWithLever(int32_t lever) const;
  bool AllLeversOn() const;
  void OnSwitchLever(const SwitchLocationLeverEvent& e);
  std::vector<IDoorVisualizer*> Visualizers() const;

  const LocationDoorDef* _config = nullptr;
  const LocationMapPointDef* _locationMapPointDef = nullptr;
  bool _needCheckLevers = false;
  bool _isSpecialUse = false;
  bool _subscribed = false;
  engine::Ref<UsableSoundController> _soundController;
  std::unique_ptr<UnlockableObjectBehaviour> _unlockableObjectBehaviour;
  std::string _id;
  Lifetime _lifetime;
};

class LocationLeverBehaviour final : public IslandObjectBase {
 public:
  static constexpr const char* kIsOnParameter = "IsOn";

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;

  // Raised when the lever shows itself switched.
  ObjectSignal Used;
  bool IsUsed() const;
  const std::string& SpriteName() const { return _spriteName; }

 private:
  void RefreshState();
  void OnUse();

  const LocationLever* _locationLever = nullptr;
  std::string _spriteName;
};

// The lock marker over a door: switched once the door's levers are all on.
class LocationDoorLeverLockedIndicator final : public LocationObjectIndicator {
 public:
  engine::Ref<LocationDoorBehaviour> _doorBehaviour;

 protected:
  void ConnectToObject() override;
};

// The lock marker over a lever: switched once the lever is used.
class LocationLeverIndicator final : public LocationObjectIndicator {
 public:
  engine::Ref<LocationLeverBehaviour> _leverBehaviour;

 protected:
  void ConnectToObject() override;
};

}  // namespace cairn
