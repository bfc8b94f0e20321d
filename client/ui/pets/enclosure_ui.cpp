/*
 * Draws the enclosure's information window from the building module, the pets module and the
 * definitions, and sends its upgrade button's click to the build manager. Awake wires the buttons
 * and looks the enclosure up; OnEnable looks again if the stored container id leads nowhere, then
 * redraws. Redraw checks that the container and the definitions are there before it calls the four
 * Draw steps, which dereference both without checks of their own. The steps share _nextIsActive,
 * which DrawControls sets and DrawStats narrows, so their order matters. The container is looked
 * up afresh from its id each time and no pointer to it is kept between draws.
 */
#include "client/ui/pets/enclosure_ui.h"

#include <stdexcept>

#include "client/ui/craft/requirement_item.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/pets/pets_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// The first PetsConstants entry in the definitions is the one used; null when there is none, which
// callers must check.
const PetsConstants* ConstantsOf(const IDefinitions& definitions) {
  const auto all = AllOrNone<PetsConstants>(definitions);
  return all.empty() ? nullptr : all.front();
}

}  // namespace

// ---- a stat row ----

EnclosureStatElement::EnclosureStatElement(const EnclosureStatElement& o)
    : engine::Behaviour(o),
      _statLabel(o._statLabel),
      _currentValue(o._currentValue),
      _nextLvlValue(o._nextLvlValue),
      _arrows(o._arrows) {}

// Form for a grade with nothing after it. It hides the next value and the arrows, because the same
// row may have shown them on an earlier draw.
void EnclosureStatElement::Setup(const std::string& labelText, const std::string& current) {
  if (engine::Text* label = _statLabel.Get()) label->SetText(labelText);
  if (engine::Text* value = _currentValue.Get()) value->SetText(current);
  SetShown(_nextLvlValue.Get(), false);
  SetShown(_arrows.Get(), false);
}

// Shows the next value and the arrows again, undoing what the two-value form may have hidden on
// this row.
void EnclosureStatElement::Setup(const std::string& labelText, const std::string& current, const std::string& next) {
  if (engine::Text* label = _statLabel.Get()) label->SetText(labelText);
  if (engine::Text* value = _currentValue.Get()) value->SetText(current);
  if (engine::Text* value = _nextLvlValue.Get()) value->SetText(next);
  SetShown(_nextLvlValue.Get(), true);
  SetShown(_arrows.Get(), true);
}

// ---- the window ----

EnclosureUI::EnclosureUI(const EnclosureUI& o)
    : UiWindow<EnclosureUI>(o),
      _closeBtn(o._closeBtn),
      _viewButtons(o._viewButtons),
      _titleLabel(o._titleLabel),
      _stats(o._stats),
      _canNotUpgradeReasonText(o._canNotUpgradeReasonText),
      _upgradeBtn(o._upgradeBtn),
      _whereToFindBtn(o._whereToFindBtn),
      _lowLvlBtn(o._lowLvlBtn),
      _lowLvlBtnLabel(o._lowLvlBtnLabel),
      _requirementItems(o._requirementItems),
      _canUpgradeBlock(o._canUpgradeBlock),
      _maxLevelBlock(o._maxLevelBlock),
      _elementsRoot(o._elementsRoot),
      _descriptionTemplate(o._descriptionTemplate) {}

void EnclosureUI::Awake() {
  if (PetsViewButtonsGroup* tabs = _viewButtons.Get()) tabs->Setup(*this);
  ReplaceClick(_closeBtn.Get(), [this] { UiWindowsManager::Instance(GetWorld()).Hide<EnclosureUI>(); });
  // The id is read at the moment of the click, not when the handler is attached, so an enclosure
  // found on a later showing is the one upgraded. Only a successful upgrade redraws; a refused one
  // leaves the window as it stands.
  ReplaceClick(_upgradeBtn.Get(), [this] {
    BuildManager* manager = BuildManager::Instance(GetWorld());
    if (_buildContainerId != -1 && manager != nullptr && manager->TryUpgrade(_buildContainerId)) Redraw();
  });
  ReplaceClick(_whereToFindBtn.Get(), [this] {
    if (_buildContainerId == -1) return;
    if (auto* sources = WindowByKey<RequiresSourcesView>(GetWorld(), window_keys::kRequiresSourcesView, "the enclosure's upgrade"))
      sources->ShowForBuildContainer(_buildContainerId);
  });
  FindEnclosure();
}

// Stores the container id, with -1 standing for no enclosure, and makes the description lines. It
// can run many times: the id is simply overwritten, while lines already made are kept and only the
// shortfall is added.
void EnclosureUI::FindEnclosure() {
  engine::World& world = GetWorld();
  Commands* commands = hud::Facade(world);
  const IDefinitions* definitions = hud::Definitions(world);
  const PetsConstants* constants = definitions == nullptr ? nullptr : ConstantsOf(*definitions);
  // Leaves before touching _buildContainerId, so an earlier id survives when the facade or the
  // constants can't be had.
  if (commands == nullptr || constants == nullptr) return;
  _buildContainerId = MemberOf<BuildingModuleCmd>(*commands)->GetSingleFurnitureContainerId(constants->EnclosureBuildingGroupId);
  if (_buildContainerId == -1) return;
  // Sized by the longer of the two lists: 3 icons and 2 keys make 3 lines, of which
  // DrawDescription fills 2 and leaves the third hidden.
  const size_t lines = std::max(constants->EnclosureDescriptionIcons.size(), constants->EnclosureDescriptionKeys.size());
  BenefitElement* templ = _descriptionTemplate.Get();
  engine::Transform* root = _elementsRoot.Get();
  // The id is already stored here, so a template without description parts still gets its title,
  // costs and stats drawn.
  if (templ == nullptr || root == nullptr) return;
  while (_descriptionElements.size() < lines) _descriptionElements.emplace_back(world.Instantiate(*templ, root));
}

void EnclosureUI::OnEnable() {
  // A window made before the enclosure stood (or after it was taken down and built again) looks
  // for it once more.
  if (Container() == nullptr) FindEnclosure();
  Redraw();
}

// Null when no id is stored, the facade is missing or the building no longer exists. The existence
// check comes before GetBuildContainer because a stored id can outlive its building. The pointer
// refers to the building module's own data, so use it at once and don't store it.
const MultitypeBuildContainer* EnclosureUI::Container() const {
  Commands* commands = _buildContainerId == -1 ? nullptr : hud::Facade(GetWorld());
  if (commands == nullptr) return nullptr;
  const BuildingModuleCmd& building = MemberOf<BuildingModuleCmd>(*commands);
  return building->IsBuildContainerExists(_buildContainerId) ? &building->GetBuildContainer(_buildContainerId) : nullptr;
}

void EnclosureUI::Redraw() {
  const MultitypeBuildContainer* container = Container();
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  // Everything below relies on this check. A non-null container also proves that the facade
  // exists, since Container() returns null without one.
  if (container == nullptr || definitions == nullptr) return;
  const SingleFurnitureDef* def = nullptr;
  if (engine::Text* title = _titleLabel.Get();
      title != nullptr && definitions->TryGetValue<SingleFurnitureDef>(container->ItemConfigID, def)) {
    title->SetText(GameLocalization::Of(GetWorld()).TryLocalize(def->GetNameKey()));
  }
  DrawRequirements();
  // Must run before DrawStats, which reads the _nextIsActive set here to choose between the
  // one-value and two-value rows.
  DrawControls();
  DrawStats();
  DrawDescription();
}

// Pairs the price entries with the template's fixed rows by index. With 2 entries and 4 rows, rows
// 0 and 1 are drawn and rows 2 and 3 are switched off. Entries beyond the last row are not
// displayed, so the template needs at least as many rows as the longest price.
void EnclosureUI::DrawRequirements() {
  engine::World& world = GetWorld();
  Commands& commands = *hud::Facade(world);
  const IDefinitions& definitions = *hud::Definitions(world);
  const Dictionary<std::string, int32_t> price = MemberOf<BuildingModuleCmd>(commands)->GetUpgradePrice(_buildContainerId);
  std::vector<std::pair<std::string, int32_t>> items;
  // Copied into a vector because the rows below address the price by position; the rows follow the
  // dictionary's iteration order.
  for (const auto& [id, count] : price) items.emplace_back(id, count);
  for (size_t i = 0; i < _requirementItems.size(); ++i) {
    RequirementItem* row = _requirementItems[i].Get();
    if (row == nullptr) continue;
    const GameItemDef* item = nullptr;
    // The index test must come first, as it keeps items[i] in range. An id without an item
    // definition hides its row, and later entries keep their own rows instead of moving up.
    const bool shown = i < items.size() && definitions.TryGetValue<GameItemDef>(items[i].first, item);
    row->GetGameObject().SetActive(shown);
    if (!shown) continue;
    const int owned = MemberOf<ResourcesSpendModuleCmd>(commands)->GetCountInPlayerStorages(items[i].first);
    row->Draw(RecipeElementModel{item, owned, items[i].second, false}, true);
  }
}

// Puts every control into a known state first, then lets the upgrade state switch on what it
// needs. Without the reset, a button or reason from the previous draw would stay visible after an
// upgrade changes the state.
void EnclosureUI::DrawControls() {
  engine::World& world = GetWorld();
  SetShown(_upgradeBtn.Get(), false);
  SetShown(_whereToFindBtn.Get(), false);
  SetShown(_lowLvlBtn.Get(), false);
  SetShown(_canNotUpgradeReasonText.Get(), false);
  SetShown(_canUpgradeBlock.Get(), true);
  SetShown(_maxLevelBlock.Get(), false);
  // A provisional value: the full-upgrade case below clears it, and DrawStats clears it too when
  // no higher grade is defined.
  _nextIsActive = true;
  const IDefinitions& definitions = *hud::Definitions(world);
  const SingleFurnitureDef* current = nullptr;
  const SingleFurnitureDef* next = nullptr;
  // next stays null when the current definition is missing, names no upgrade or names one that
  // isn't defined. The low-level label then prints 0 as the required level.
  if (definitions.TryGetValue<SingleFurnitureDef>(Container()->ItemConfigID, current) && !current->UpgradeItem.empty())
    definitions.TryGetValue<SingleFurnitureDef>(current->UpgradeItem, next);
  GameLocalization& texts = GameLocalization::Of(world);
  switch (MemberOf<BuildingModuleCmd>(*hud::Facade(world))->GetUpgradeState(_buildContainerId)) {
    case BuildObjectUpgradeState::CanUpgrade:
      SetShown(_upgradeBtn.Get(), true);
      break;
    case BuildObjectUpgradeState::FullUpgrade:
      SetShown(_canUpgradeBlock.Get(), false);
      SetShown(_maxLevelBlock.Get(), true);
      _nextIsActive = false;
      break;
    case BuildObjectUpgradeState::RequiresHigherPlayerLevel:
      SetShown(_lowLvlBtn.Get(), true);
      SetShown(_canNotUpgradeReasonText.Get(), true);
      if (engine::Text* reason = _canNotUpgradeReasonText.Get())
        reason->SetText(texts.TryLocalize("need_higher_level_for_upgrade_descr_key"));
      if (engine::Text* label = _lowLvlBtnLabel.Get())
        label->SetText(texts.LocalizeFormat("need_higher_level_for_upgrade_btn_key", {FormatArg(next == nullptr ? 0 : next->PlayerLvl)}));
      break;
    case BuildObjectUpgradeState::NotEnoughResources:
      SetShown(_whereToFindBtn.Get(), true);
      SetShown(_canNotUpgradeReasonText.Get(), true);
      if (engine::Text* reason = _canNotUpgradeReasonText.Get())
        reason->SetText(texts.TryLocalize("need_resources_for_upgrade_descr_key"));
      break;
    case BuildObjectUpgradeState::NeedHigherParentContainerLvl:
      break;
    default:
      // Reached only by a value without a case above, so a state added to the enum needs its own
      // case here or drawing the window throws.
      throw std::out_of_range("the enclosure's upgrade state is none of the five");
  }
}

void EnclosureUI::DrawStats() {
  engine::World& world = GetWorld();
  const IDefinitions& definitions = *hud::Definitions(world);
  const PetsModule* pets = PetsRead(world);
  // Without the pets module the stat rows keep whatever they last showed.
  if (pets == nullptr) return;
  const int32_t level = pets->GetCurrentEnclosureLevel();
  const EnclosureGrade* current = nullptr;
  const EnclosureGrade* next = nullptr;
  // Takes the first grade equal to the level and the first one above it, in the order the
  // definitions give them. At level 2 with grades 1, 2, 3, 4 that is 2 and 3; listed as 1, 2, 4, 3
  // the next would be 4, so the comparison is right only while grades are listed in ascending
  // order.
  for (const EnclosureGrade* grade : AllOrNone<EnclosureGrade>(definitions)) {
    if (grade->GradeLvl == level && current == nullptr) current = grade;
    if (grade->GradeLvl > level && next == nullptr) next = grade;
  }
  if (current == nullptr) throw std::logic_error("the definitions hold no enclosure grade " + std::to_string(level));
  // Both conditions are needed: a fully upgraded building shows no next values even if a higher
  // grade is defined, and a missing higher grade keeps the loop below from dereferencing a null
  // next.
  _nextIsActive = _nextIsActive && next != nullptr;
  GameLocalization& texts = GameLocalization::Of(world);
  struct Row {
    EnclosureStatElement* Element;
    const char* Key;
    // A pointer to member lets one loop read the same field from both the current and the next
    // grade. It fits int32_t fields only.
    int32_t EnclosureGrade::* Value;
  };
  const Row rows[] = {{_stats.Level.Get(), "enclosure_level_stat_key", &EnclosureGrade::GradeLvl},
                      {_stats.MainCapacity.Get(), "enclosure_capacity_stat_key", &EnclosureGrade::MainCapacity},
                      {_stats.GuardCapacity.Get(), "enclosure_guard_stat_key", &EnclosureGrade::GuardCapacity},
                      {_stats.FoodCapacity.Get(), "enclosure_food_stat_key", &EnclosureGrade::FoodCapacity},
                      {_stats.WaterCapacity.Get(), "enclosure_water_stat_key", &EnclosureGrade::WaterCapacity},
                      {_stats.RestCapacity.Get(), "enclosure_rest_stat_key", &EnclosureGrade::RestCapacity}};
  for (const Row& row : rows) {
    if (row.Element == nullptr) continue;
    const std::string label = texts.TryLocalize(row.Key);
    const std::string now = std::to_string(current->*row.Value);
    if (_nextIsActive) {
      row.Element->Setup(label, now, std::to_string(next->*row.Value));
    } else {
      row.Element->Setup(label, now);
    }
  }
}

void EnclosureUI::DrawDescription() {
  engine::World& world = GetWorld();
  const PetsConstants* constants = ConstantsOf(*hud::Definitions(world));
  // Hides every line first, so those left without a key on this draw don't keep old text.
  for (const auto& line : _descriptionElements)
    if (line) line->GetGameObject().SetActive(false);
  if (constants == nullptr) return;
  const auto& keys = constants->EnclosureDescriptionKeys;
  const auto& icons = constants->EnclosureDescriptionIcons;
  for (size_t i = 0; i < keys.size() && i < _descriptionElements.size(); ++i) {
    BenefitElement* line = _descriptionElements[i].Get();
    if (line == nullptr) continue;
    // The icon list may be shorter than the key list: with 3 keys and 2 icons, the third line is
    // still shown and gets a null icon.
    line->Setup(keys[i], i < icons.size() ? GameItemExtensions::TryLoadIcon(world, icons[i]) : nullptr);
    line->GetGameObject().SetActive(true);
  }
}

}  // namespace cairn::ui
