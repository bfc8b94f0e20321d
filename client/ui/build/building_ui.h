#pragma once
// The build-mode window: the list of what can be placed in the current mode, one tab per mode,
// the action buttons beside the selected object, a foldable craft panel with the in-hand recipe
// of the selected furniture, and two toasts: on top how many of the selected kind are built
// against the player's limit (kept until cancelled), below the placement hints. The scene's build
// manager shows it when build mode comes on and hides it when it goes; every action goes through
// the manager. While it shows, the HUD is in its building state.
//
//   BuildModeWindowSeam::Of(world).Window().ShowWithMode(BuildMode::Production);  // the manager's way
//
// InstallBuildingUi registers the window ("UI/BuildingUI") and makes it the world's build-mode
// window in place of the recording stand-in.

#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class BuildableObject;
struct CanNotAutoFindPrebuildAnchor;
struct GenerateNewPrebuildEvent;
struct LevelUpEvent;
struct OnSelectNewActualBuild;
struct OnSetMoveMode;
struct RemoveBuildEvent;
struct RemovePrebuildEvent;
struct StorageChangeEvent;
enum class BuildMode : int32_t;
namespace engine {
class Button;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BuildModeButton;
class BuildModePanel;
class HUDView;
class HiddenPanel;
class InHandRecipeView;
class NotificationView;

class BuildingUI final : public UiWindow<BuildingUI>, public IBackButtonHandler {
 public:
  BuildingUI() = default;
  BuildingUI(const BuildingUI& original);

  engine::Ref<HiddenPanel> _craftPanel;
  engine::Ref<InHandRecipeView> _recipeView;
  engine::Ref<NotificationView> _notificationDown;
  engine::Ref<NotificationView> _notificationTop;
  engine::Ref<engine::Button> _openCraftBtn;

  void ShowWithMode(BuildMode mode);
  void ForceSelect(const BuildableObject& obj);
  void SetTogglesOn(bool isOn);
  void HandleBackButton() override;
  bool IgnoreAsSibling() const override { return false; }

  BuildMode Mode() const { return _buildMode; }
  BuildModePanel* Panel() const;
  const std::vector<engine::Ref<BuildModeButton>>& Buttons() const { return _buttons; }

  void OnGenerateNewPrebuild(const GenerateNewPrebuildEvent& e);
  void OnRemovePrebuild(const RemovePrebuildEvent& e);
  void OnSelectActualBuild(const ::cairn::OnSelectNewActualBuild& e);
  void OnCanNotAutoFindPrebuildAnchor(const CanNotAutoFindPrebuildAnchor& e);
  void OnMoveMode(const ::cairn::OnSetMoveMode& e);
  void OnRemoveBuild(const RemoveBuildEvent& e);
  void OnLevelUp(const LevelUpEvent& e);
  void OnStorageChange(const StorageChangeEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnListSelect(const BuildableObject& obj);
  void OnDeselectAll();
  void ShowSelection(const BuildableObject* obj);
  void ShowBuiltCount(const BuildableObject* obj);
  void ShowBottomHint(const std::string& text);
  void OpenCraft();
  void SetHudState(bool building);

  BuildMode _buildMode{};
  engine::Ref<BuildModePanel> _panel;
  std::vector<engine::Ref<BuildModeButton>> _buttons;
  engine::Ref<HUDView> _hud;
  Lifetime lifetime_;
};

// Makes the registered window the world's build-mode window (the build manager's seam).
void SetBuildingUiAsBuildModeWindow(engine::World& world);

// Registers the build-mode window's template and key, the HUD open button's place, and sets the
// window as the world's build-mode window.
void InstallBuildingUi(engine::World& world);

}  // namespace cairn::ui
