#pragma once
// Path steps: while one runs, a line on the ground leads the player to the nearest target still
// to reach, measured by the length of its navigation-mesh path (a tie keeps the target collected
// first; a target no path reaches still counts as found, and is never chosen). Targets come from
// the registries the scene objects keep of themselves (aiming targets by kind, building
// objects), collected at a start, on a return to the step's work scene and whenever the search
// finds none, never every frame.
//
//   ResourcesPathTutorial   the resources a quest still asks for ("Quest_Story_2" tool craft,
//                           "Quest_Story_37" trees), on the home island
//   AimingTargetPathTutorial  the broken motorbike or the home chest, on the home island
//   LocationExitsPathTutorial the location's exits, set up in the scene
//
// Each sits beside a WayNotifier that draws the line.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "client/tutorial/tutorial_step_views.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn {
class AimingTarget;
class IslandChest;
class QuestConditionsConfig;
class QuestConfig;
class WayNotifier;
struct OnGlobalMapEnterEvent;
namespace engine {
class Transform;
}
}  // namespace cairn

namespace cairn::client {

class PathTutorial : public Tutorial {
 public:
  static constexpr const char* kLoadingScene = "SceneLoader";
  static constexpr const char* kGlobalMapScene = "GlobalMap2";
  static constexpr const char* kHomeScene = "Location_Home";
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // One target of the search: where its path goes and where the line ends.
  struct Candidate {
    engine::Vector3 PathPoint;
    engine::Vector3 EndPoint;
    bool Skipped = false;
  };
  // Walks the candidates in order; the nearest by path length from `from` sets `end` (a tie
  // keeps the earlier; no reachable candidate leaves `end` as it was). True when any candidate
  // was not skipped, reachable or not.
  static bool FindNearest(engine::World& world, engine::Vector3 from, std::span<const Candidate> candidates,
                          engine::Vector3& end);
  // The navigation-mesh point nearest to the point within the distance, else the point at
  // infinity (which no path reaches).
  static engine::Vector3 SampledOrInfinite(engine::World& world, engine::Vector3 point, float distance);

  engine::Vector3 TempPositionEnd() const { return tempPositionEnd_; }
  bool IsTargetsInit() const { return _isTargetsInit; }
  void TryLaunch(const TutorialsLaunchEvent& e) override;
  void UpdateState() override;
  void GlobalMapEntered(const OnGlobalMapEnterEvent& e);

 protected:
  PathTutorial() = default;
  PathTutorial(const PathTutorial& original);

  void Awake() override;
  void LateUpdate() override;
  void BecomeActive() override;
  void BecomeInactive() override;
  void InitOnStartVisualize() override;
  void InitOnStopVisualize() override;

  virtual bool IsTutorialWorkScene() const = 0;
  virtual void InitTargets() = 0;
  virtual void RecalculateAndDrawPath() = 0;
  virtual void OnTutorialLocationExitAction() = 0;
  virtual bool IsQuestCompleted() const;

  void InitPlayerTransform();
  bool IsScene(std::string_view name) const;
  // Whether the active scene is the travel location's.
  bool IsTravelLocationScene() const;
  bool IsLoadingScene() const { return IsScene(kLoadingScene); }
  bool IsGlobalMapScene() const { return IsScene(kGlobalMapScene); }
  // Runs the search from the player's position; sets the line's end.
  bool SearchNearest(std::span<const Candidate> candidates);

  engine::Ref<engine::Transform> PlayerTransform;
  const QuestConfig* QuestConfigDef = nullptr;
  engine::Ref<WayNotifier> _wayNotifier;
  engine::Vector3 tempPositionEnd_;
  bool _isTargetsInit = false;

 private:
  bool hearsMap_ = false;
};

class ResourcesPathTutorial final : public PathTutorial {
 public:
  enum class ResourceType : int32_t { ToolCraft = 0, CutDownTrees = 1 };
  static constexpr const char* ToolCraftQuestId = "Quest_Story_2";
  static constexpr const char* TreesQuestId = "Quest_Story_37";
  static constexpr const char* GroundWoodKey = "ground_wood";
  static constexpr const char* CopperOreKey = "ground_copper";
  static constexpr const char* TreeKey = "tree_saxaul";

  ResourceType _resourceType = ResourceType::ToolCraft;

  bool IsNeedToCollectItem(const std::string& configId) const;
  const std::vector<std::string>& ResourcesKeys() const { return _resourcesKeys; }
  bool IsPassed() const { return _isPassed; }

 protected:
  void InitOnStartVisualize() override;
  bool IsTutorialWorkScene() const override { return IsScene(kHomeScene); }
  void InitTargets() override;
  void RecalculateAndDrawPath() override;
  void OnTutorialLocationExitAction() override;

 private:
  std::string QuestId() const;
  void Setup();
  void UpdateResourcesKeys();

  std::vector<engine::Ref<AimingTarget>> _targets;
  std::vector<std::string> _resourcesKeys;
  std::vector<const QuestConditionsConfig*> _configs;
  bool _isPassed = false;
};

class AimingTargetPathTutorial final : public PathTutorial {
 public:
  enum class TargetType : int32_t { Factory = 0, HomeChest = 1 };

  TargetType Type() const { return _targetType; }
  // Whether anything of the player's inventory fits into the home chest; true without a home
  // chest in the scene.
  static bool CanPlaceSomethingFromPlayerInventory(const TutorialController& controller);

 protected:
  bool IsTutorialWorkScene() const override { return IsScene(kHomeScene); }
  void InitTargets() override;
  void RecalculateAndDrawPath() override;
  void OnTutorialLocationExitAction() override;

 private:
  void CheckAvailableMotoResources();

  engine::Ref<engine::Transform> _target;
  TargetType _targetType = TargetType::Factory;
  int32_t _cachedFabriqueId = -1;
  bool fabriqueLookedUp_ = false;
};

class ChestsPathTutorial final : public PathTutorial {
 public:
  enum class ChestType : int32_t { First = 0, Simple = 1, ExcellentChest = 2 };

  ChestType Type() const { return _chestType; }
  const std::vector<std::string>& ChestsIds() const { return _chestsIds; }
  // The candidate ids of the step's type from the chests listed in the scene and the travel
  // quest's conditions.
  std::vector<std::string> InitChestsIds();
  bool IsChestEmpty(const IslandChest& chest) const;

 protected:
  bool IsTutorialWorkScene() const override;
  void InitTargets() override;
  void RecalculateAndDrawPath() override;
  void OnTutorialLocationExitAction() override;
  bool IsQuestCompleted() const override;

 private:
  void InitChestType();
  void InitQuest();

  std::vector<engine::Ref<AimingTarget>> _targets;
  std::vector<const QuestConditionsConfig*> _conditionsConfig;
  ChestType _chestType = ChestType::First;
  std::vector<std::string> _chestsIds;
};

class EnemiesPathTutorial final : public PathTutorial {
 public:
  enum class EnemyType : int32_t { HomeLocation = 0, QuestLocation = 1 };

  EnemyType Type() const { return _enemyType; }

 protected:
  bool IsTutorialWorkScene() const override;
  void InitTargets() override;
  void RecalculateAndDrawPath() override;
  void OnTutorialLocationExitAction() override;
  bool IsQuestCompleted() const override;

 private:
  void InitHomeLocationTargets();
  void InitAllEnemiesOnLocation();

  std::vector<engine::Ref<AimingTarget>> _targets;
  EnemyType _enemyType = EnemyType::HomeLocation;
};

class LocationExitsPathTutorial final : public PathTutorial {
 public:
  std::vector<engine::Ref<engine::Transform>> _targets;

 protected:
  void InitOnStartVisualize() override;
  bool IsTutorialWorkScene() const override;
  void InitTargets() override {}
  void RecalculateAndDrawPath() override;
  void OnTutorialLocationExitAction() override { CompleteTutorial(CompletedType::Passed); }
};

}  // namespace cairn::client
