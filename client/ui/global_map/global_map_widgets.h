#pragma once
// Small pieces of the global map's screens and island cards: the difficulty image, dimmed while
// it does not apply; a resource slot (item image, count, rarity); and the off-screen pointers:
// an arrow at the screen's edge towards a target out of view, whose button slides the map's
// camera over the target.
//
//   unit.Init(&target);          // the pointer sets its target
//   slot.Init(icon, "x3", rare); // a reward slot of an offer
//
// None changes game state. Main thread only.

#include <memory>
#include <string>

#include "client/world/global_map/global_map_content.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

// Moves the rectangle so that its centre lies at the screen point (pixels), at its canvas's scale.
void CentreRectAt(engine::RectTransform& rect, engine::Vector2 point);

// Uses the image on its own object: opaque white while it applies, faint otherwise.
class DifficultImage final : public engine::Behaviour {
 public:
  static constexpr float kInactiveAlpha = 0.2f;
  DifficultImage() = default;
  DifficultImage(const DifficultImage& original) : engine::Behaviour(original) {}

  void Init(bool active);
};

class ResourceUIElement final : public engine::Behaviour {
 public:
  ResourceUIElement() = default;
  ResourceUIElement(const ResourceUIElement& original)
      : engine::Behaviour(original),
        _rarityImage(original._rarityImage),
        _itemImage(original._itemImage),
        _backGround(original._backGround),
        _counterText(original._counterText),
        _moreRewardText(original._moreRewardText) {}

  engine::Ref<engine::Image> _rarityImage;  // optional
  engine::Ref<engine::Image> _itemImage;
  engine::Ref<engine::GameObject> _backGround;
  engine::Ref<engine::Text> _counterText;
  engine::Ref<engine::Text> _moreRewardText;

  void Init(std::shared_ptr<const engine::Sprite> image, const std::string& text,
            std::shared_ptr<const engine::Sprite> raritySprite);
  // Image alone: the background shown, the counter hidden.
  void Init(std::shared_ptr<const engine::Sprite> image, std::shared_ptr<const engine::Sprite> raritySprite);
  void InitRarity(std::shared_ptr<const engine::Sprite> raritySprite);
};

// An off-screen pointer's button: a click slides the map's camera over its target.
class AimOnGlobalMapUnit final : public engine::Behaviour {
 public:
  AimOnGlobalMapUnit() = default;
  AimOnGlobalMapUnit(const AimOnGlobalMapUnit& original)
      : engine::Behaviour(original), _buttonTarget(original._buttonTarget), _button(original._button) {}

  engine::Ref<engine::Transform> _buttonTarget;
  engine::Ref<engine::Button> _button;

  void Init(engine::Transform* target) { _buttonTarget = target; }
  void OnClick();

 protected:
  void Awake() override;
};

// One off-screen pointer of the map's screen: shown while its target (active, and its check
// holding) lies outside the screen's margins, where the right and upper fifths of the screen
// count as outside; placed at the target's screen point clamped to the whole screen less the
// margins, turned towards it from the screen's centre with its icon kept upright; gone with its
// target.
class GlobalMapObjectPointer final : public engine::Behaviour {
 public:
  static constexpr float kEdgeMargin = 90.0f;  // pixels between the pointer and the screen's edge
  static constexpr const char* kTemplate = "GlobalMapObjectPointer";

  GlobalMapObjectPointer() = default;
  GlobalMapObjectPointer(const GlobalMapObjectPointer& original)
      : engine::Behaviour(original),
        _bottomLineOffset(original._bottomLineOffset),
        _topLineOffset(original._topLineOffset),
        _root(original._root),
        _icon(original._icon),
        _aim(original._aim) {}

  // A pointer made from the template under root; none without the template.
  static GlobalMapObjectPointer* Get(engine::Transform& root);

  engine::Vector2 _bottomLineOffset{kEdgeMargin, kEdgeMargin};  // left and bottom margins
  engine::Vector2 _topLineOffset{kEdgeMargin, kEdgeMargin};     // right and top margins
  engine::Ref<engine::Image> _root;  // takes the pointer's colour
  engine::Ref<engine::Image> _icon;
  engine::Ref<AimOnGlobalMapUnit> _aim;

  void Setup(global_map::GlobalMapPointerData data);
  const global_map::GlobalMapPointerData& Data() const { return data_; }
  bool IsShown() const;
  void SetPointerVisible(bool visible);
  void Remove();
  engine::GameObject* GetTarget() const { return data_.Target.Get(); }
  // Whether a screen point counts as off the screen of that size for the margins.
  static bool IsOffScreen(engine::Vector2 p, float width, float height, engine::Vector2 bottom, engine::Vector2 top);
  // Where the pointer of a target at p stands.
  static engine::Vector2 ClampedPosition(engine::Vector2 p, float width, float height, engine::Vector2 bottom,
                                         engine::Vector2 top);

 protected:
  void LateUpdate() override;

 private:
  global_map::GlobalMapPointerData data_;
  bool initialized_ = false;
};

// The root of the map screen's pointers: while active, each asked-for pointer is made under it.
class GlobalMapPointersController final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  GlobalMapPointersController() = default;
  GlobalMapPointersController(const GlobalMapPointersController& original) : engine::Behaviour(original) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnReceivePointer(const global_map::ReceiveGlobalMapPointerEvent& e);
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// Builds the pointer template, with the icon of the pointer to where the player died.
void InstallGlobalMapPointers(engine::World& world);

}  // namespace cairn::ui
