#pragma once
// How a built factory (a work bench standing in the home base) shows its production in the
// world. Each piece reads the bench through the facade whenever it redraws and follows the work
// benches' and the broken factories' events while enabled; none keeps a copy of the bench.
//
// - FactoryCraftProgressPercentVisual: objects switched by the craft status and a float
//   property ("_Level") on the progress renderers: the running craft's share of its time.
// - FactoryProgressVisual: picks among the FactoryProgressVFX below it the ones matching the
//   status and the kind of product, and drives their property ("_level", lower case).
// - FactoryCraftProgressProductTypeVisual: objects switched by the kind of product alone.
// - FactoryMiniMapSpriteSwitcher: the minimap icon, gray (broken), yellow (idle), green (busy).
// - FactoryResultShower: the finished item's icon above the factory while results wait.
// - FabriqueStateSwitcher: the broken and the repaired look.
//
// A built factory's unit hands its container to all of them at once when it is configured as
// built (ConfigureBuiltFactoryLooks, declared with the unit in build_unit.h):
//
//   ConfigureBuiltFactoryLooks(unit, container);   // result shower, minimap icon, looks, visuals
//
// Before Setup (factory id -1) and while the factory is broken, the progress visuals do nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class Commands;
class GameItemDef;
class MiniMapReceiver;
class RecipeDef;
class UsableSoundController;
class WordObjectInteractionIcon;
class WorkBenchStateWrapper;
struct FabriqueContainer;
struct FactoryRecoveryEvent;
enum class CraftProductType : int32_t;
namespace work_bench_events {
struct CraftStartEvent;
struct CraftCompleteEvent;
struct TakeCraftResultEvent;
struct SwapInWorkbenchEvent;
}  // namespace work_bench_events
namespace engine {
class GameObject;
class MeshRenderer;
class Renderer;
}  // namespace engine

// Where a bench's production stands.
enum class CraftStatus : int32_t { QueueEmpty = 0, FirstCompleted = 1, FirstInProcess = 2 };

class IFactoryCraftProgressVisual {
 public:
  virtual ~IFactoryCraftProgressVisual() = default;
  virtual void Setup(int32_t factoryID) = 0;
};

// The recipe that makes a bench's first result, cached by the item's id (one cache per visual
// class); a miss is not cached, so a result no recipe makes is looked up again next time.
const RecipeDef* FactoryRecipeForFirstResult(std::map<std::string, const RecipeDef*, std::less<>>& cache,
                                             const Commands& commands, const WorkBenchStateWrapper& bench);

struct FactoryCraftStatusVFX {
  std::vector<CraftStatus> CraftStatuses;
  std::vector<engine::Ref<engine::GameObject>> VfxObjects;
};

struct FactoryPercentProgressVisual {
  std::vector<FactoryCraftStatusVFX> _vfx;
  std::vector<engine::Ref<engine::MeshRenderer>> _progressMeshRenderers;
  std::string _shaderPropertyName = "_Level";

  // The objects of the entries naming the status on, the others off; then the property on
  // each renderer's own material.
  void SetProgress(CraftStatus status, float progress);
};

class FactoryCraftProgressPercentVisual final : public engine::Behaviour, public IFactoryCraftProgressVisual {
 public:
  void Setup(int32_t factoryID) override;
  void UpdateVisual(bool isForce);
  const Lifetime& GetLifetime() const { return lifetime_; }
  CraftStatus Status() const { return _craftStatus; }
  int32_t FactoryID() const { return _factoryID; }

  FactoryPercentProgressVisual _visual;
  float _progressReadyToCraft = 0.0f;
  float _progressToCompleted = 1.0f;
  float _progressMin = 0.0f;
  float _progressMax = 1.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnRecovery(const FactoryRecoveryEvent& e);

  int32_t _factoryID = -1;
  Commands* _commands = nullptr;
  CraftStatus _craftStatus = CraftStatus::QueueEmpty;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// One set of effects of a factory: shown for the statuses and kinds of product it names.
class FactoryProgressVFX final : public engine::Behaviour {
 public:
  // The property on each renderer's own material.
  void SetProgress(float progress);
  // Switches each renderer's object.
  void SetActive(bool active);
  bool IsCorrect(CraftStatus status, CraftProductType type) const {
    return IsCorrectStatusType(status) && IsCorrectProductType(type);
  }
  bool IsCorrectStatusType(CraftStatus status) const;
  bool IsCorrectProductType(CraftProductType type) const;

  std::vector<CraftProductType> _productTypes;
  std::vector<CraftStatus> _craftStatuses;
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  std::string _shaderPropertyName = "_level";
};

class FactoryProgressVisual final : public engine::Behaviour, public IFactoryCraftProgressVisual {
 public:
  void Setup(int32_t factoryID) override;
  void UpdateVisual(bool isForce);
  const Lifetime& GetLifetime() const { return lifetime_; }
  CraftStatus Status() const { return _craftStatus; }
  CraftProductType ProductType() const { return _productType; }
  FactoryProgressVFX* CurrentVfx() const { return _currentVfx.Get(); }
  bool IsVfxActive() const { return _isVfxActive; }
  const std::vector<engine::Ref<FactoryProgressVFX>>& ProgressVfx() const { return _progressVfx; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnRecovery(const FactoryRecoveryEvent& e);
  void OnCraftStart(const work_bench_events::CraftStartEvent& e);
  void OnCraftComplete(const work_bench_events::CraftCompleteEvent& e);

  std::vector<engine::Ref<FactoryProgressVFX>> _progressVfx;
  int32_t _factoryId = -1;
  Commands* _commands = nullptr;
  CraftStatus _craftStatus = CraftStatus::QueueEmpty;
  CraftProductType _productType{};
  engine::Ref<FactoryProgressVFX> _currentVfx;
  bool _isVfxActive = false;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

struct FactoryProductTypeVisual {
  std::vector<CraftProductType> CraftProductTypes;
  std::vector<engine::Ref<engine::GameObject>> Objects;
};

class FactoryCraftProgressProductTypeVisual final : public engine::Behaviour, public IFactoryCraftProgressVisual {
 public:
  void Setup(int32_t factoryID) override;
  void UpdateCraftStatus();
  // The objects of the entries naming the type on, the others off.
  void UpdateVisual(CraftProductType type);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<FactoryProductTypeVisual> _factoryProductTypeVisuals;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCraftStart(const work_bench_events::CraftStartEvent& e);
  void OnCraftComplete(const work_bench_events::CraftCompleteEvent& e);
  void OnTakeResult(const work_bench_events::TakeCraftResultEvent& e);

  int32_t _factoryID = -1;
  Commands* _commands = nullptr;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class FactoryMiniMapSpriteSwitcher final : public engine::Behaviour {
 public:
  static constexpr const char* kBrokenIcon = "minimap_factory_gray_icon";
  static constexpr const char* kIdleIcon = "minimap_factory_yellow_icon";
  static constexpr const char* kBusyIcon = "minimap_factory_green_icon";

  void Setup(int32_t factoryId) { _factoryId = factoryId; }
  std::string GetSpriteName() const;
  void UpdateState();
  const std::string& SpriteName() const { return _spriteName; }
  const Lifetime& GetLifetime() const { return lifetime_; }

  // Written by the built-state configuration.
  int32_t _factoryId = -1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnRecovery(const FactoryRecoveryEvent& e);
  void OnCraftStart(const work_bench_events::CraftStartEvent& e);
  void OnCraftComplete(const work_bench_events::CraftCompleteEvent& e);
  void OnTakeResult(const work_bench_events::TakeCraftResultEvent& e);
  void OnSwap(const work_bench_events::SwapInWorkbenchEvent& e);

  engine::Ref<MiniMapReceiver> _miniMapReceiver;
  Commands* _commands = nullptr;
  std::string _spriteName;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class FactoryResultShower final : public engine::Behaviour {
 public:
  void Setup(const FabriqueContainer& container);
  WordObjectInteractionIcon* Icon() const { return _spriteRenderer.Get(); }

 protected:
  void Update() override;

 private:
  engine::Ref<WordObjectInteractionIcon> _spriteRenderer;
  // The bench's id: its state is read through the facade each frame.
  int32_t _fabriqueId = -1;
  bool _isSetUp = false;
  // The product whose icon shows: looked up again only when it changes.
  const GameItemDef* shownItem_ = nullptr;
};

class FabriqueStateSwitcher final : public engine::Behaviour {
 public:
  void InitWithID(int32_t fabriqueID);
  void SetState(bool isBroken);
  int32_t FabriqueID() const { return _fabriqueID; }
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<engine::Ref<engine::GameObject>> _brokeneObjects;
  std::vector<engine::Ref<engine::GameObject>> _normalObjects;
  std::function<void(bool isBroken, int32_t fabriqueId)> OnSwitch = [](bool, int32_t) {};
  engine::Ref<UsableSoundController> _soundController;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRecovery(const FactoryRecoveryEvent& e);

  int32_t _fabriqueID = -1;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn
