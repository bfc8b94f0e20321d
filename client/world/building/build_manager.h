#pragma once
// The client side of base building on the home island: the build-mode switch and its three
// modes, the placement preview, the selected built unit, the cells that creatures and the player
// block this frame, and the taps on the island. The building module owns what is built: the
// manager shows it (Load), asks the anchors and units for verdicts, and turns every committed
// change into a building-module command. The building window's buttons call it.
//
//   BuildManager* manager = BuildManager::Instance(world);
//   manager->Activate(BuildMode::Home);
//   manager->GenerateNewPrebuild("building_tier2_base");   // a frame later it finds an anchor
//   manager->Build();
//
// One per home scene; Instance is the live one, cleared when it is destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Material;
class World;
}  // namespace engine

class Anchor;
class BuildableObject;
class BuildUnit;
class FoundationCell;
class FoundationRegion;
struct MultitypeBuildContainer;
enum class BuildMode : int32_t;
enum class CanBuildResult : int32_t;

// The building window as the manager drives it; a recording stand-in until the window exists.
class IBuildModeWindow {
 public:
  virtual ~IBuildModeWindow() = default;
  virtual void ShowWithMode(BuildMode mode) = 0;
  virtual void Hide() = 0;
  virtual void ForceSelect(const BuildableObject& item) = 0;
};

// Notes every call as a line ("show 0", "hide", "select building_tier2_base").
class RecordingBuildModeWindow final : public IBuildModeWindow {
 public:
  void ShowWithMode(BuildMode mode) override;
  void Hide() override;
  void ForceSelect(const BuildableObject& item) override;
  std::vector<std::string> Journal;
};

// The world's building window; the recording stand-in until one is set.
struct BuildModeWindowSeam {
  static BuildModeWindowSeam& Of(engine::World& world);
  IBuildModeWindow& Window();
  std::shared_ptr<IBuildModeWindow> Current;
};

class BuildManager final : public engine::Behaviour {
 public:
  static constexpr float CheckRayLength = 100.0f;
  // Ground movement of the touch in its release frame above which the release is a drag.
  static constexpr float kTapMaxMovement = 0.1f;

  static BuildManager* Instance(engine::World& world);

  BuildManager() = default;
  BuildManager(const BuildManager& original);

  // ---- the switch ----
  void Activate(BuildMode buildMode);
  void Deactivate();
  void ActivateForBuildableObject(const BuildableObject& buildableObject);
  void SetBuildMode(BuildMode buildMode);
  void SetActive(bool state);
  bool IsActive() const { return _isActive; }
  BuildMode CurrentBuildMode() const { return _buildMode; }
  // Both Home, or both not Home (production and decor accept each other's units).
  bool IsCorrectBuildMode(const BuildUnit& unit) const;

  // ---- preview and building ----
  void GenerateNewPrebuild(const std::string& configId);
  void RemovePrebuild();
  void CancelBuild();
  void Build();

  // ---- moving, rotating, removing, upgrading the selected unit ----
  void SetMoveMode();
  void SaveMoved();
  void CancelMoving();
  void NextBuildRotation();
  void NextPrebuildRotation();
  void Remove();
  void TryUpgrade();
  bool TryUpgrade(int32_t containerId);

  // ---- selection ----
  void SelectBuiltObject(BuildUnit* unit);
  // The selected built unit if any, else the preview (possibly none).
  BuildUnit* GetCurrentSelected() const;
  BuildUnit* ActualPreBuild() const;
  BuildUnit* ActualBuild() const;
  const std::optional<std::string>& LastPrebuildId() const { return _lastPrebuildId; }

  // The anchor the logic holds the container on; null when the scene has none.
  Anchor* GetAnchorForBuilt(int32_t containerId) const;
  std::vector<FoundationRegion*> Regions() const;

  // The scene from the logic state of the current island (run at start).
  void Load();
  // Anchors and cell highlights shown (and tappable) or hidden.
  void SetActiveFoundation(bool state);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ResetActualBuild();
  void ResetActualPreBuild();
  void ApplyModeLooks();
  void UpdateLockedCells();
  void CheckCellOnPoint(const engine::Vector3& point);
  bool IsTap() const;
  void ProcessClick();
  void LoadOnFoundationContainer(const MultitypeBuildContainer& container, std::vector<int32_t>& loaded);
  void LoadSubContainer(const MultitypeBuildContainer& container, std::vector<int32_t>& loaded);
  void DestroyPreviewObject();
  template <class E>
  void Push(const E& event);

  std::shared_ptr<engine::Material> _translucentMaterial;
  bool _isActive = false;
  std::vector<engine::Ref<FoundationRegion>> _regions;
  BuildMode _buildMode{};
  engine::Ref<BuildUnit> _actualPreBuild;
  engine::Ref<BuildUnit> _actualBuild;
  std::optional<std::string> _lastPrebuildId;
  std::vector<engine::Ref<FoundationCell>> _lockedCells;
};

}  // namespace cairn
