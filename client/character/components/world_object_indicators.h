#pragma once
// Feedback over interactable world objects, and a billboard:
//
//   WordObjectInteractionIcon          the icon above an object (resource "WordObjectInteractionIcon")
//   WorldObjProgressBar                the fill bar of a timed use (resource "WorldObjProgressBar")
//   WorldObjectInteractionVisualizer   binds both to the object's aiming target and usable:
//                                      the icon follows the selection, a use hides it and runs
//                                      the bar for the use's duration
//   LookAtCamera                       keeps an object turned toward the main camera
//
// InstallWorldObjectIndicatorTemplates registers the icon and bar templates. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/transform.h"

namespace cairn {

class AimingTarget;
namespace engine {
class Sprite;
class World;
}  // namespace engine

inline constexpr const char* kInteractionIconTemplate = "WordObjectInteractionIcon";
inline constexpr const char* kProgressBarTemplate = "WorldObjProgressBar";

void InstallWorldObjectIndicatorTemplates(engine::World& world);

class WordObjectInteractionIcon final : public engine::Behaviour {
 public:
  WordObjectInteractionIcon() = default;
  WordObjectInteractionIcon(const WordObjectInteractionIcon& original) : engine::Behaviour(original), _icon(original._icon) {}

  // A copy of the template under root; none (logged) without the template.
  static WordObjectInteractionIcon* Get(engine::Transform& root);

  // The sprite of that name (loaded when it is not the one shown); an empty name, or a sprite
  // that does not exist, leaves the icon hidden.
  void Show(const std::string& iconName);
  void Show(std::shared_ptr<const engine::Sprite> sprite);
  void Hide();
  bool IsShown() const;

  void SetUp(engine::SpriteRenderer& icon) { _icon = icon; }
  engine::SpriteRenderer* Icon() const { return _icon.Get(); }

 private:
  engine::Ref<engine::SpriteRenderer> _icon;
};

class WorldObjProgressBar final : public engine::Behaviour {
 public:
  WorldObjProgressBar() = default;
  WorldObjProgressBar(const WorldObjProgressBar& original) : engine::Behaviour(original), _progressBar(original._progressBar) {}

  static WorldObjProgressBar* Get(engine::Transform& root);

  // Shows the bar and fills it over the time, replacing a running fill; onComplete runs on the
  // first frame past the time, and the bar hides.
  void RunFilling(float timeInSeconds, std::function<void()> onComplete);
  void Cancel();
  bool IsFilling() const { return filling_; }
  bool IsShown() const;

  void SetUp(engine::SpriteRenderer& bar) { _progressBar = bar; }
  engine::SpriteRenderer* Bar() const { return _progressBar.Get(); }

 protected:
  void Update() override;

 private:
  void SetShown(bool shown);

  engine::Ref<engine::SpriteRenderer> _progressBar;
  bool filling_ = false;
  float time_ = 0;
  float elapsed_ = 0;
  std::function<void()> onComplete_;
};

class WorldObjectInteractionVisualizer final : public engine::Behaviour {
 public:
  WorldObjectInteractionVisualizer() = default;
  WorldObjectInteractionVisualizer(const WorldObjectInteractionVisualizer& original)
      : engine::Behaviour(original),
        _interactionIconName(original._interactionIconName),
        _needShowIconAlways(original._needShowIconAlways) {}

  void Initialize(const std::string& interactionIconName, bool needShowIconAlways);

  WordObjectInteractionIcon* InteractionIcon() const { return _interactionIcon.Get(); }
  WorldObjProgressBar* ProgressBar() const { return _progressBar.Get(); }
  bool IsInitialized() const { return _isInitialized; }

 protected:
  void Awake() override;

 private:
  void SwitchIcon(bool on);
  bool Selected() const;
  void OnUpdateIcon(const std::string& name);
  void OnSelected(bool selected);
  void OnStartUse(float duration);
  void OnEndUse();

  engine::Ref<WordObjectInteractionIcon> _interactionIcon;
  engine::Ref<WorldObjProgressBar> _progressBar;
  engine::Ref<AimingTarget> _aimingTarget;
  std::string _interactionIconName;
  bool _needShowIconAlways = false;
  bool _isInitialized = false;
};

class LookAtCamera final : public engine::Behaviour {
 public:
  enum class WorldUp { Parent = 0, Global = 1 };

  LookAtCamera() = default;
  LookAtCamera(const LookAtCamera& original) : engine::Behaviour(original), _worldUpType(original._worldUpType) {}

  WorldUp _worldUpType = WorldUp::Global;

 protected:
  // Throws std::out_of_range for an up type that is none of the two.
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Camera> _mainCamera;
  std::function<engine::Vector3()> _getWorldUp;
};

}  // namespace cairn
