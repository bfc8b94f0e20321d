#pragma once
// The buttons of build mode, all talking to the scene's build manager: the action buttons that
// float beside the selected built unit (else the preview) and follow the manager every frame
// through their group; the mode tabs; the close button; the HUD's open button with its count of
// carried furniture; the delete label.
//
//   group._buildButtons = {&apply, &cancel, &move, ...};   // each refreshed every frame
//   tab.UpdateState(BuildMode::Home);                       // the current mode's tab: opaque, idle

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class BuildManager;
class BuildUnit;
struct PlayerStorageChangedEvent;
enum class BuildMode : int32_t;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class RichText;
class Sprite;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;
class Resource;

class BuildBtn : public engine::Behaviour {
 public:
  BuildManager* GetBuildManager() const;
  virtual void Refresh() = 0;
  engine::Button* GetButton() const;
  bool IsShown() const;

 protected:
  BuildBtn() = default;
  BuildBtn(const BuildBtn& original) : engine::Behaviour(original) {}
  void Awake() override;
  // What a click asks of the manager.
  virtual void OnClick(BuildManager& manager) = 0;
  void SetShown(bool shown);

  engine::Ref<engine::Button> _button;
};

// Looks at the preview.
class ApplyBuildBtn final : public BuildBtn {
 public:
  ApplyBuildBtn() = default;
  ApplyBuildBtn(const ApplyBuildBtn&) = default;
  void Refresh() override;

 protected:
  void OnClick(BuildManager& manager) override;
};

class CancelBuildBtn final : public BuildBtn {
 public:
  CancelBuildBtn() = default;
  CancelBuildBtn(const CancelBuildBtn&) = default;
  void Refresh() override;

 protected:
  void OnClick(BuildManager& manager) override;
};

class RotatePrebuildBtn final : public BuildBtn {
 public:
  RotatePrebuildBtn() = default;
  RotatePrebuildBtn(const RotatePrebuildBtn&) = default;
  void Refresh() override;
  void Refresh(BuildUnit* target);

 protected:
  void OnClick(BuildManager& manager) override;
};

// Looks at the selected built unit; shown while it is not moving, dimmed to half where the logic
// would refuse (a dimmed button still takes the tap, and the manager says why not).
class MoveBuildBtn : public BuildBtn {
 public:
  MoveBuildBtn() = default;
  MoveBuildBtn(const MoveBuildBtn& original) : BuildBtn(original) {}
  void Refresh() override;
  void Refresh(BuildUnit* target);
  float Alpha() const;

 protected:
  void Awake() override;
  void OnClick(BuildManager& manager) override;
  virtual bool Allowed(int32_t containerId) const;

  engine::Ref<engine::CanvasGroup> _canvasGroup;
};

class RemoveBuildBtn final : public MoveBuildBtn {
 public:
  RemoveBuildBtn() = default;
  RemoveBuildBtn(const RemoveBuildBtn& original) : MoveBuildBtn(original) {}

 protected:
  void OnClick(BuildManager& manager) override;
  bool Allowed(int32_t containerId) const override;
};

class UpgradeBuildBtn final : public BuildBtn {
 public:
  static constexpr engine::Color ColorNotEnough{1.0f, 2.0f / 255, 79.0f / 255, 1.0f};
  UpgradeBuildBtn() = default;
  UpgradeBuildBtn(const UpgradeBuildBtn& original) : BuildBtn(original), _resources(original._resources) {}
  std::vector<engine::Ref<Resource>> _resources;
  void Refresh() override;
  void Refresh(BuildUnit* target);

 protected:
  void OnClick(BuildManager& manager) override;
};

// Look at the selected built unit while it moves.
class SaveMovingBuildBtn final : public BuildBtn {
 public:
  SaveMovingBuildBtn() = default;
  SaveMovingBuildBtn(const SaveMovingBuildBtn&) = default;
  void Refresh() override;

 protected:
  void OnClick(BuildManager& manager) override;
};

class CancelMovingBuildBtn final : public BuildBtn {
 public:
  CancelMovingBuildBtn() = default;
  CancelMovingBuildBtn(const CancelMovingBuildBtn&) = default;
  void Refresh() override;

 protected:
  void OnClick(BuildManager& manager) override;
};

class RotateMovingBuildBtn final : public BuildBtn {
 public:
  RotateMovingBuildBtn() = default;
  RotateMovingBuildBtn(const RotateMovingBuildBtn&) = default;
  void Refresh() override;

 protected:
  void OnClick(BuildManager& manager) override;
};

// Refreshes its buttons every frame and sits at the current object's screen point, raised by half
// its screen diameter; far below the screen when there is none.
class BuildButtonsGroup final : public engine::Behaviour {
 public:
  BuildButtonsGroup() = default;
  BuildButtonsGroup(const BuildButtonsGroup& original) : engine::Behaviour(original) {}
  const engine::Vector3 _noTargetPosition{0.0f, -1000.0f, 0.0f};
  const std::vector<engine::Ref<BuildBtn>>& Buttons() const { return _buildButtons; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<engine::Ref<BuildBtn>> _buildButtons;
  engine::Ref<engine::RectTransform> _rectTrans;
};

// One tab per mode: enters its mode; the current one is opaque and not interactable.
class BuildModeButton final : public engine::Behaviour {
 public:
  BuildModeButton() = default;
  BuildModeButton(const BuildModeButton& original)
      : engine::Behaviour(original), _buildMode(original._buildMode), _canvasGroup(original._canvasGroup) {}
  BuildMode _buildMode{};
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  void UpdateState(BuildMode mode);
  bool IsCurrentMode() const { return _isCurrentMode; }
  engine::Button* GetButton() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _btn;
  bool _isCurrentMode = false;
};

class CloseBuildButton final : public engine::Behaviour {
 public:
  CloseBuildButton() = default;
  CloseBuildButton(const CloseBuildButton& original) : engine::Behaviour(original) {}
  engine::Button* GetButton() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _btn;
};

// The HUD's button into build mode (Home), shown where a build manager and the player's renderer
// are; its badge counts the furniture in the player's inventory.
class OpenBuildButton final : public engine::Behaviour {
 public:
  OpenBuildButton() = default;
  OpenBuildButton(const OpenBuildButton& original)
      : engine::Behaviour(original), _btn(original._btn), _counterUnit(original._counterUnit) {}
  engine::Ref<engine::Button> _btn;
  engine::Ref<CounterUnit> _counterUnit;

  void UpdateState();
  void OnPlayerStorageChanged(const PlayerStorageChangedEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::string> _idsToCheck;
  std::uint64_t sceneLoaded_ = 0;
  bool _sceneCorrect = false;
  Lifetime lifetime_;
};

class DeleteUnitUI final : public engine::Behaviour {
 public:
  DeleteUnitUI() = default;
  DeleteUnitUI(const DeleteUnitUI&) = default;
  engine::Ref<engine::Image> _mainIcon;
  engine::Ref<engine::RichText> _textLabel;

  void Init(std::shared_ptr<const engine::Sprite> icon, const std::string& label);

 protected:
  void Start() override;
};

// The HUD's open button, placed among the HUD's widgets.
void AddOpenBuildButton(engine::GameObject& hudRoot);

}  // namespace cairn::ui
