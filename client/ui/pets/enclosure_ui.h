#pragma once
// The enclosure's information window: its name, its grade's values now and after the next
// upgrade (level, main, guard, food, water and rest capacities), what the upgrade costs against
// what the player holds, the upgrade button or why there is none yet, and the descriptive lines
// of the pets constants.
//
//   UiWindowsManager::Instance(world).Show<EnclosureUI>();   // or through the enclosure's tabs
//
// The enclosure is the first placed building of the pets constants' group, found when the window
// is first made (and again on a showing while none is found); without one the window stays empty. Everything else is drawn on each
// showing and after a successful upgrade. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "engine/scene/component.h"

namespace cairn {
struct MultitypeBuildContainer;
namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BenefitElement;
class PetsViewButtonsGroup;
class RequirementItem;

// One stat row: its label, the value now and, behind arrows, the value after the upgrade.
class EnclosureStatElement final : public engine::Behaviour {
 public:
  EnclosureStatElement() = default;
  EnclosureStatElement(const EnclosureStatElement& original);

  engine::Ref<engine::Text> _statLabel;
  engine::Ref<engine::Text> _currentValue;
  engine::Ref<engine::Text> _nextLvlValue;
  engine::Ref<engine::GameObject> _arrows;

  void Setup(const std::string& labelText, const std::string& current);
  void Setup(const std::string& labelText, const std::string& current, const std::string& next);
};

struct EnclosureStats {
  engine::Ref<EnclosureStatElement> Level;
  engine::Ref<EnclosureStatElement> MainCapacity;
  engine::Ref<EnclosureStatElement> GuardCapacity;
  engine::Ref<EnclosureStatElement> FoodCapacity;
  engine::Ref<EnclosureStatElement> WaterCapacity;
  engine::Ref<EnclosureStatElement> RestCapacity;
};

class EnclosureUI final : public UiWindow<EnclosureUI> {
 public:
  EnclosureUI() = default;
  EnclosureUI(const EnclosureUI& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<PetsViewButtonsGroup> _viewButtons;
  engine::Ref<engine::Text> _titleLabel;
  EnclosureStats _stats;
  engine::Ref<engine::Text> _canNotUpgradeReasonText;
  engine::Ref<engine::Button> _upgradeBtn;
  engine::Ref<engine::Button> _whereToFindBtn;
  engine::Ref<engine::Button> _lowLvlBtn;
  engine::Ref<engine::Text> _lowLvlBtnLabel;
  std::vector<engine::Ref<RequirementItem>> _requirementItems;
  engine::Ref<engine::GameObject> _canUpgradeBlock;
  engine::Ref<engine::GameObject> _maxLevelBlock;
  engine::Ref<engine::Transform> _elementsRoot;
  engine::Ref<BenefitElement> _descriptionTemplate;

  void Redraw();
  int32_t BuildContainerId() const { return _buildContainerId; }
  bool NextIsActive() const { return _nextIsActive; }
  const std::vector<engine::Ref<BenefitElement>>& DescriptionElements() const { return _descriptionElements; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void FindEnclosure();
  const MultitypeBuildContainer* Container() const;
  void DrawRequirements();
  void DrawControls();
  void DrawStats();
  void DrawDescription();

  int32_t _buildContainerId = -1;
  bool _nextIsActive = false;
  std::vector<engine::Ref<BenefitElement>> _descriptionElements;
};

}  // namespace cairn::ui
