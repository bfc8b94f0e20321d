#pragma once
// The map screen's energy: a bar with its value (never above the maximum, the maximum after a
// "/" when asked), and, while below the maximum, the recovery panel with "+1" and the time to the
// next point. Both follow the logic's energy changes; they change nothing.
//
//   indicator._values = &label; indicator._bar = &bar; indicator._showMax = true;

#include <cstdint>
#include <string>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
struct ChangeCurrentEnergyEvent;
namespace engine {
class GameObject;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {
class StatIndicatorNew;
}  // namespace cairn::ui::hud

namespace cairn::ui {

class EnergyIndicator final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  EnergyIndicator() = default;
  EnergyIndicator(const EnergyIndicator& original)
      : engine::Behaviour(original), _values(original._values), _bar(original._bar), _showMax(original._showMax) {}

  engine::Ref<engine::Text> _values;
  engine::Ref<hud::StatIndicatorNew> _bar;
  bool _showMax = false;

  // The label of current and max: the current capped at max, rounded up; "/max" when showMax.
  static std::string ValuesText(double current, double max, bool showMax);
  // The bar's fill: the current capped at max, over max (0 without a max).
  static float Fill(double current, double max);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh(bool immediately);
  void OnEnergyChange(const ChangeCurrentEnergyEvent&) { Refresh(false); }
  int framesToImmediate_ = -1;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

class EnergyRecoveryIndicator final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  EnergyRecoveryIndicator() = default;
  EnergyRecoveryIndicator(const EnergyRecoveryIndicator& original)
      : engine::Behaviour(original), _amount(original._amount), _time(original._time), _panel(original._panel) {}

  engine::Ref<engine::Text> _amount;
  engine::Ref<engine::Text> _time;
  engine::Ref<engine::GameObject> _panel;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void CheckPanel();
  void OnEnergyChange(const ChangeCurrentEnergyEvent&) { CheckPanel(); }
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::ui
