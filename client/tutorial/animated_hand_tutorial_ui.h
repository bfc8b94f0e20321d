#pragma once
// The tutorial's pointing hand: a hand on a UI element, a halo pulsing around it, an optional
// blinking tint on the element itself and a short text beside the hand (its key the step's id).
// A window of its own ("UI/AnimatedHandTutorialUI") that never counts among the windows' order
// nor takes the back key.
//
//   auto& hand = UiWindowsManager::Instance(world).Show<AnimatedHandTutorialUI>();
//   hand.InitAnimationFinger("CraftOpened", &button, &buttonImage, {true, true, true, PointerDirection::South}, false);
//
// The halo takes a circle round a square-ish element (|w - h| < 35; an element 0 high counts as
// 107) at the smaller side, else the wide glow grown by a quarter of the smaller side; it grows
// by the same amount on both axes. An intro of three steps hands over to a loop without end;
// the anchor follows its element as it moves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace cairn::engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn::client {

class AnimatedHandTutorialUI final : public ui::UiWindow<AnimatedHandTutorialUI> {
 public:
  enum class PointerDirection : int32_t { South = 0, North = 1, East = 2, West = 3, Joystick = 4, ItemEquip = 5 };

  // Where the hand stands (and how it is turned) and where its text panel stands.
  struct PointerDirectionSettings {
    engine::Ref<engine::RectTransform> _handRectTransform;
    engine::Ref<engine::RectTransform> _descriptionTransform;
  };
  struct TutorialSettings {
    bool Pointer = true;
    bool Glow = true;
    bool Text = true;
    PointerDirection Direction = PointerDirection::South;
  };

  AnimatedHandTutorialUI() = default;
  AnimatedHandTutorialUI(const AnimatedHandTutorialUI& original);

  bool IgnoreAsSibling() const override { return true; }

  void InitAnimationFinger(const std::string& tutorialId, engine::RectTransform* startTransform, engine::Image* glowImage,
                           TutorialSettings settings, bool isJoystick);
  void InitStartHandTransform(engine::RectTransform* element);
  void UpdateHandTransform(engine::RectTransform& element);
  void CalculateSize();
  void FlipTutorialPanel(int32_t direction);
  void PlayAnimation();
  void CloseTutorial() { isShowing_ = false; }

  bool IsShowing() const { return isShowing_; }
  void SetShowing(bool value) { isShowing_ = value; }
  float ScaleFactor() const { return isJoystick_ ? _joystickHandScale : _defaultHandScale; }
  engine::Vector2 StartSize() const { return startSize_; }
  engine::Vector2 EndSize() const { return endSize_; }
  bool UsesCircleGlow() const { return circleGlow_; }
  bool IsLooping() const { return looping_; }
  engine::Image* GlowImage() const;

  PointerDirectionSettings _southDirection, _northDirection, _eastDirection, _westDirection, _joystickDirection,
      _itemEquipDirection;
  engine::Color _buttonGlowingColor_1{1.0f, 0.93f, 0.55f, 1.0f};
  engine::Color _buttonGlowingColor_2{1.0f, 0.78f, 0.3f, 1.0f};
  engine::Ref<engine::RectTransform> _parentTransform;
  engine::Ref<engine::CanvasGroup> _handImageCanvasGroup;
  engine::Ref<engine::CanvasGroup> _glowCanvasGroup;
  engine::Ref<engine::CanvasGroup> _textCanvasGroup;
  engine::Ref<engine::Text> _descriptionText;
  float _startShowDuration = 0.9f;
  float _maxGlowAlpha = 0.8f;
  std::shared_ptr<const engine::Sprite> _circleGlowSprite;
  std::shared_ptr<const engine::Sprite> _buttonGlowCircle;
  float _glowScale = 1.5f;
  float _defaultDuration = 1.2f;
  float _defaultHandScale = 0.85f;
  engine::Ref<engine::RectTransform> _joystickStartTransform;
  engine::Ref<engine::RectTransform> _joystickEndTransform;
  float _joystickDuration = 2.0f;
  float _joystickHandScale = 0.9f;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SetPreset(const PointerDirectionSettings& preset);
  void KeepWithinScreen(engine::RectTransform& panel);
  // The text at its preset's place beside the hand, kept within the screen: again whenever the
  // hand moves after what it points at.
  void PlaceDescription();
  void StartLoop();
  void StopSequence();
  void SetGlowSize(engine::Vector2 size);
  engine::Tween GlowSizeTo(engine::Vector2 from, engine::Vector2 size, float duration);
  engine::Tween TintTo(engine::Color color, float duration);
  engine::Transform* HandTransform() const;
  // The press of a cycle (hand down, halo bright, first tint) and the halo's growing out (it
  // fades, the second tint).
  std::vector<engine::Tween> PressParts(float d);
  std::vector<engine::Tween> GlowOutParts(float d);

  engine::Ref<engine::RectTransform> handRect_;
  engine::Ref<engine::RectTransform> glowRect_;
  engine::Ref<engine::Image> glowHalo_;
  engine::Ref<engine::Image> glowImage_;
  engine::Ref<engine::RectTransform> _updatedToTransform;
  engine::Vector2 startSize_;
  engine::Vector2 descriptionAt_;
  engine::Vector2 endSize_;
  engine::Sequence sequence_;
  bool hasSequence_ = false;
  bool circleGlow_ = true;
  bool isJoystick_ = false;
  bool isShowing_ = false;
  bool looping_ = false;
};

// The hand's template "UI/AnimatedHandTutorialUI" and its key; the tutorial's path object
// "PathTutorial" with its line; the pointers' template and the hand's and arrow's pictures
// (InstallTutorialPointer), which the hand window shows.
void InstallTutorialWindows(engine::World& world);

}  // namespace cairn::client
