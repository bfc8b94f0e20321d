#pragma once
// The combat figures beside the equipment cells, read from the logic every frame while shown:
//
//   - EquipStatsView: accuracy, dodge, damage per second, physical and elemental armour, critical
//     chance; a figure that rose flashes the palette's green, one that fell its red, with one
//     scale pulse of its icon, and returns to the start colours after it;
//   - EquipStatValuePanel: one figure chosen by type (physical armour, physical damage, gear
//     score, total damage); any other type is a template error and fails at creation;
//   - EquipPlayerStatsTouchHandler: holding a figure shows its localised name and description.
//
// Dodge and the armours compare as whole numbers (7.9 shows 7, and 7.5 after it is no change);
// the critical chance shows as a truncated percentage (0.155 shows "15%").

#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Image;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

enum class EquipPlayerStatsType : int32_t {
  None = 0,
  Dodge = 1,
  Accuracy = 2,
  Dps = 3,
  PhysArmor = 4,
  ElementalArmor = 5,
  CriticalChance = 6,
  PhysDamage = 7,
  GearScore = 8,
  SumDamage = 9,
};

class EquipStatsView final : public engine::Behaviour {
 public:
  EquipStatsView() = default;
  EquipStatsView(const EquipStatsView& original);

  engine::Ref<engine::Text> _accuracy, _dodge, _dps, _physArmor, _elementalArmor, _criticalChance;
  engine::Ref<engine::Image> _accuracyImage, _dodgeImage, _dpsdImage, _physArmorImage, _elementalArmorImage,
      _criticalChanceImage;
  engine::Vector3 ScaleValue{1.3f, 1.3f, 1.3f};
  float TimeToScale = 0.3f;
  float TimeToReturnScale = 0.3f;

  float GetDPS() const;
  // The change animation of one figure; comparer is the sign of new minus old.
  void DoThings(int comparer, engine::Image& image, engine::Text& text);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Color _cachedTextColor = engine::Color::White();
  engine::Color _cachedImageColor = engine::Color::White();
  float _cachedAccuracy = 0;
  int _cachedDodge = 0;
  float _cachedDps = 0;
  int _cachedPhysArmor = 0;
  int _cachedElementalArmor = 0;
  float _cachedCritical = 0;
  bool started_ = false;
};

class EquipStatValuePanel final : public engine::Behaviour {
 public:
  EquipStatValuePanel() = default;
  EquipStatValuePanel(const EquipStatValuePanel& original);

  EquipPlayerStatsType _type = EquipPlayerStatsType::None;
  engine::Ref<engine::Text> _valueText;

 protected:
  // Throws std::logic_error for a type it cannot show.
  void Awake() override;
  void Update() override;

 private:
  std::function<int()> _getState;
};

class EquipPlayerStatsTouchHandler final : public engine::Behaviour,
                                           public engine::PointerDownHandler,
                                           public engine::PointerUpHandler {
 public:
  EquipPlayerStatsTouchHandler() = default;
  EquipPlayerStatsTouchHandler(const EquipPlayerStatsTouchHandler& original);

  EquipPlayerStatsType _type = EquipPlayerStatsType::None;

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
  // The hint's title and description for the type; false for None.
  bool HintTexts(std::string& title, std::string& description) const;
};

}  // namespace cairn::ui
