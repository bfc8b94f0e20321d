#pragma once
// Two small HUD panels, each showing one player stat every frame. StatSliderPanel fills a bar
// with the stat against its maximum and writes the stat rounded up; StatValuePanel writes the
// stat truncated and, for hunger and thirst, swaps its icon for a warning and turns the number
// red while the stat is critical. They only read.

#include <cstdint>
#include <memory>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "logic/survival/stats.h"

namespace cairn {
class Commands;
namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {

class StatSliderPanel final : public engine::Behaviour {
 public:
  StatSliderPanel() = default;
  StatSliderPanel(const StatSliderPanel&) = default;

  engine::Ref<engine::Image> _valueSlider;
  engine::Ref<engine::Text> _valueText;
  Stats _stat = Stats::Health;
  Stats _maxStat = Stats::MaxHealth;

 protected:
  void Update() override;
};

class StatValuePanel final : public engine::Behaviour {
 public:
  // HungerAndThirstModule::StatState's values.
  enum class StatState : std::int32_t { Normal = 0, Critical = 1, VeryCritical = 2, OverCritical = 3 };

  StatValuePanel() = default;
  StatValuePanel(const StatValuePanel&) = default;

  static constexpr engine::Color _criticalTextColor{1.0f, 0.0f, 30.0f / 255.0f, 1.0f};

  engine::Ref<engine::Image> _statIcon;
  engine::Ref<engine::Text> _valueText;
  Stats _stat = Stats::Hunger;
  std::shared_ptr<const engine::Sprite> _criticalSprite;
  std::shared_ptr<const engine::Sprite> _veryCriticalSprite;

  StatState State() const { return _state; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  StatState (*_getState)(Commands&) = nullptr;
  StatState _state = StatState::Normal;
  engine::Color _normalTextColor;
};

}  // namespace cairn::ui::hud
