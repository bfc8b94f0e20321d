#pragma once
// The upgrade pop-up of a placed home-base object (box, work bench, furniture, decor): the
// object now and after, the price against what the player owns, and the upgrade button or the
// reason it cannot be had now (full, player level, a higher parent container), with a
// where-to-find button when only resources are missing. Upgrading goes through the build
// manager, which spends, sends the command and swaps the object; the pop-up hides only when that
// succeeded. A dismantling bench shows its result slots, the ones not offered yet locked.
//
//   ShowWindowByKey(world, UpgradePopUpData{containerId}, true, "the decoration's use");

#include <vector>

#include "client/world/objects/object_windows.h"
#include "engine/scene/component.h"

namespace cairn {
class BuildableObject;
class BuildItem;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintTouchHandler;
class PopUp;
class RequirementItem;

// One result-slot marker of a dismantling bench, locked or not.
class ParsingResultSlot final : public engine::Behaviour {
 public:
  ParsingResultSlot() = default;
  ParsingResultSlot(const ParsingResultSlot& original);
  engine::Ref<engine::Image> _lockImage;

  void Draw(bool isLocked);
  void SetActive(bool isActive);
  bool IsLocked() const;
};

// One side of the comparison: the object's icon, name and, for a dismantling bench, its result
// slots.
class UpgradeItem final : public engine::Behaviour {
 public:
  UpgradeItem() = default;
  UpgradeItem(const UpgradeItem& original);
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Text> _nameText;
  std::vector<engine::Ref<ParsingResultSlot>> _parsingResultSlots;

  // None hides the side.
  void Setup(const BuildableObject* def);
};

class ContainerUpgradePopUp final : public UpgradePopUp {
 public:
  ContainerUpgradePopUp() = default;
  ContainerUpgradePopUp(const ContainerUpgradePopUp& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<UpgradeItem> _upgradeFrom;
  engine::Ref<UpgradeItem> _upgradeTo;
  engine::Ref<engine::Text> _canNotUpgradeReasonText;
  engine::Ref<engine::Button> _canUpgradeBtn;
  engine::Ref<engine::Button> _canNotUpgradeBtn;
  engine::Ref<engine::Button> _whereFindBtn;
  engine::Ref<engine::Text> _canNotUpgradeBtnText;
  std::vector<engine::Ref<RequirementItem>> _requirementItems;
  std::vector<engine::Ref<engine::GameObject>> _toDisableWhenMax;
  engine::Ref<PopUp> _motion;

  void SetParameters(const UpgradePopUpData& parameters) override;
  void DrawUpgradeState(const BuildableObject& def, int containerId);
  // The first build item, by level, of at least the object's parent level; none when none is.
  const BuildItem* GetNeededParent(const BuildableObject& boxTo) const;
  void DrawRequirements();
  int BuildContainerId() const { return _data.BuildContainerId; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Close();
  void Upgrade();
  void WhereToFind();
  UpgradePopUpData _data;
};

// Registers the upgrade pop-up under the key the world objects ask for ("UpgradePopUp").
void InstallUpgradePopUp(engine::World& world);

}  // namespace cairn::ui
