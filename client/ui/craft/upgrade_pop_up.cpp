/*
 * Fills the upgrade pop-up for one placed container. SetParameters stores the container id, looks
 * up the container's definition, resets the buttons and texts, then lets DrawUpgradeState show the
 * two sides with the button for the current state and DrawRequirements fill the price rows. The
 * button listeners are added once in Awake and read the stored id when pressed, so they act on the
 * container of the latest SetParameters. The drawing methods only switch on what they need and
 * rely on the reset done before them.
 */
#include "client/ui/craft/upgrade_pop_up.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "client/core/game_core.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/items/resources_spend_module.h"

namespace cairn::ui {

// ---- the result-slot marker ----

ParsingResultSlot::ParsingResultSlot(const ParsingResultSlot& original) = default;

// Toggles the lock picture alone; whether the marker itself is seen is decided by SetActive.
void ParsingResultSlot::Draw(bool isLocked) {
  if (engine::Image* lock = _lockImage.Get()) lock->GetGameObject().SetActive(isLocked);
}

void ParsingResultSlot::SetActive(bool isActive) { GetGameObject().SetActive(isActive); }

// The lock state is read back from the picture instead of a field, so a marker without a lock
// image reports unlocked even after Draw(true).
bool ParsingResultSlot::IsLocked() const { return _lockImage && _lockImage->GetGameObject().ActiveSelf(); }

// ---- one side ----

UpgradeItem::UpgradeItem(const UpgradeItem& original) = default;

// Null hides the whole side and returns early, leaving the old icon and name in place until a
// later call with a definition overwrites them.
void UpgradeItem::Setup(const BuildableObject* def) {
  GetGameObject().SetActive(def != nullptr);
  if (def == nullptr) return;
  engine::World& world = GetWorld();
  if (engine::Image* image = _image.Get()) image->SetSprite(GameItemExtensions::TryLoadIcon(world, *def));
  if (engine::Text* name = _nameText.Get()) name->SetText(GameLocalization::Of(world).Localize(def->GetNameKey()));
  // The hint handler is added on the first call and found again on later ones, so redrawing the
  // side does not pile up handlers.
  HintTouchHandler* hint = GetComponent<HintTouchHandler>();
  if (hint == nullptr) hint = &GetGameObject().AddComponent<HintTouchHandler>();
  hint->Setup(def, true);
  // Only a factory flagged as a parsing table shows result slots. For other definitions each
  // marker is switched off, which also clears those left from an earlier object. A true flag
  // implies a non-null factory, so the count below can be read.
  const auto* factory = dynamic_cast<const FactoryDef*>(def);
  const bool parsing = factory != nullptr && factory->IsParsingTable;
  for (std::size_t i = 0; i < _parsingResultSlots.size(); ++i) {
    ParsingResultSlot* slot = _parsingResultSlots[i].Get();
    if (slot == nullptr) continue;
    slot->SetActive(parsing);
    // Slots count from zero: with 2 available out of 4 markers, 0 and 1 are open and 2 and 3 are
    // locked.
    if (parsing) slot->Draw(static_cast<int>(i) >= factory->AvailableCraftResultSlotsCount);
  }
}

// ---- the pop-up ----

ContainerUpgradePopUp::ContainerUpgradePopUp(const ContainerUpgradePopUp& original) = default;

void ContainerUpgradePopUp::Awake() {
  if (engine::Button* close = _closeBtn.Get()) {
    // Existing listeners are dropped first, so a press runs Close once.
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { Close(); });
  }
  if (engine::Button* upgrade = _canUpgradeBtn.Get()) upgrade->OnClick().AddListener([this] { Upgrade(); });
  if (engine::Button* find = _whereFindBtn.Get()) find->OnClick().AddListener([this] { WhereToFind(); });
}

void ContainerUpgradePopUp::OnEnable() {
  if (PopUp* motion = _motion.Get()) motion->ShowWindow();
}

// Hides by the base type UpgradePopUp, not by this class, so the type here must match the one the
// pop-up is managed under.
void ContainerUpgradePopUp::Close() { UiWindowsManager::Instance(GetWorld()).Hide<UpgradePopUp>(); }

void ContainerUpgradePopUp::SetParameters(const UpgradePopUpData& parameters) {
  // Stored before the core is checked, so BuildContainerId and the buttons use the new id even
  // when nothing can be drawn.
  _data = parameters;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  const auto& container = MemberOf<BuildingModuleCmd>(core->SharedLogicCommands())->GetBuildContainer(_data.BuildContainerId);
  const auto* def = core->GetDefinitions()->Get<BuildableObject>(std::string_view(container.ItemConfigID));
  if (engine::Text* reason = _canNotUpgradeReasonText.Get()) reason->SetText("");
  if (engine::Text* caption = _canNotUpgradeBtnText.Get()) caption->SetText("");
  // All three buttons go off first because DrawUpgradeState only turns one on. Without this, the
  // button of the previous container would stay beside the new one.
  for (engine::Button* button : {_canUpgradeBtn.Get(), _canNotUpgradeBtn.Get(), _whereFindBtn.Get()}) {
    if (button != nullptr) button->GetGameObject().SetActive(false);
  }
  // Undoes the SetInteractable(false) that DrawUpgradeState applies when it shows this button.
  if (engine::Button* disabled = _canNotUpgradeBtn.Get()) disabled->SetInteractable(true);
  // For another kind of definition, or none, the state is not drawn: the three buttons stay off
  // and both sides keep their contents, while the price rows are still filled.
  if (def != nullptr && (dynamic_cast<const BoxDef*>(def) != nullptr || dynamic_cast<const FactoryDef*>(def) != nullptr ||
                         dynamic_cast<const SingleFurnitureDef*>(def) != nullptr ||
                         dynamic_cast<const DecorDef*>(def) != nullptr)) {
    DrawUpgradeState(*def, _data.BuildContainerId);
  }
  DrawRequirements();
}

// Expects a live GameCore, which it dereferences directly, and buttons and texts already reset as
// SetParameters does.
void ContainerUpgradePopUp::DrawUpgradeState(const BuildableObject& def, int containerId) {
  engine::World& world = GetWorld();
  GameCore& core = *GameCore::Instance(world);
  GameLocalization& texts = GameLocalization::Of(world);
  const BuildObjectUpgradeState state = MemberOf<BuildingModuleCmd>(core.SharedLogicCommands())->GetUpgradeState(containerId);
  // An empty UpgradeItem means there is no next grade. The null then hides the right side, and the
  // cases below must test it before reading from it.
  const BuildableObject* next =
      def.UpgradeItem.empty() ? nullptr : core.GetDefinitions()->Get<BuildableObject>(std::string_view(def.UpgradeItem));
  if (UpgradeItem* from = _upgradeFrom.Get()) from->Setup(&def);
  if (UpgradeItem* to = _upgradeTo.Get()) to->Setup(next);
  // Switched back on each time, since an earlier object at full upgrade may have turned them off.
  for (const auto& object : _toDisableWhenMax) {
    if (object) object->SetActive(true);
  }
  engine::Text* reason = _canNotUpgradeReasonText.Get();
  engine::Text* caption = _canNotUpgradeBtnText.Get();
  // Shows the blocked button so that it cannot be pressed and puts the text on its label. The
  // label is written even when the button reference is unset.
  auto disabledButton = [this](const std::string& text, engine::Text* label) {
    if (engine::Button* button = _canNotUpgradeBtn.Get()) {
      button->GetGameObject().SetActive(true);
      button->SetInteractable(false);
    }
    if (label != nullptr) label->SetText(text);
  };
  auto setReason = [reason, &texts](const char* key) {
    if (reason != nullptr) reason->SetText(texts.Localize(key));
  };
  switch (state) {
    case BuildObjectUpgradeState::CanUpgrade:
      if (engine::Button* upgrade = _canUpgradeBtn.Get()) upgrade->GetGameObject().SetActive(true);
      return;
    case BuildObjectUpgradeState::FullUpgrade:
      for (const auto& object : _toDisableWhenMax) {
        if (object) object->SetActive(false);
      }
      disabledButton(texts.Localize("upgrade_title_key"), caption);
      setReason("buildingUI_upgradeFull_decor");
      return;
    // The level asked for belongs to the next grade, not the current one; without a next grade the
    // text shows 0.
    case BuildObjectUpgradeState::RequiresHigherPlayerLevel:
      disabledButton(
          texts.LocalizeFormat("need_higher_level_for_upgrade_btn_key", {FormatArg(next != nullptr ? next->PlayerLvl : 0)}),
          caption);
      setReason("need_higher_level_for_upgrade_descr_key");
      return;
    // Here the where-to-find button takes the place of the blocked one, so the caption stays blank
    // and only the reason is written.
    case BuildObjectUpgradeState::NotEnoughResources:
      if (engine::Button* find = _whereFindBtn.Get()) find->GetGameObject().SetActive(true);
      setReason("need_resources_for_upgrade_descr_key");
      return;
    case BuildObjectUpgradeState::NeedHigherParentContainerLvl: {
      const BuildItem* parent = next != nullptr ? GetNeededParent(*next) : nullptr;
      std::string text;
      if (parent != nullptr) {
        std::string name = texts.Localize(parent->GetNameKey());
        // The name follows other words in the caption, hence lower case. The lambda takes unsigned
        // char because std::tolower is undefined for negative char values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        text = texts.Localize("need_btn_key") + " " + name;
      } else {
        // No build item reaches the needed level, or there is no next grade, so a general text
        // stands in for the name.
        text = texts.Localize("can_not_upgrade_now_key");
      }
      disabledButton(text, caption);
      setReason("need_higher_need_higher_parent_container_Lvl_descr_key");
      return;
    }
  }
  // Each case returns, so only a state without a case gets here; a new enum value needs its own
  // case above.
  throw std::out_of_range("the upgrade state " + std::to_string(static_cast<int>(state)));
}

const BuildItem* ContainerUpgradePopUp::GetNeededParent(const BuildableObject& boxTo) const {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return nullptr;
  const auto all = core->GetDefinitions()->GetAll<BuildItem>();
  std::vector<const BuildItem*> items(all.begin(), all.end());
  // Sorting makes the first match the lowest sufficient level: with levels 5, 1, 3 and a needed
  // level of 2, the item of level 3 is returned. Being stable, the sort keeps definition order
  // between equal levels.
  std::stable_sort(items.begin(), items.end(), [](const BuildItem* a, const BuildItem* b) { return a->Level < b->Level; });
  for (const BuildItem* item : items) {
    if (static_cast<int64_t>(item->Level) >= boxTo.ParentContainerLvl) return item;
  }
  return nullptr;
}

void ContainerUpgradePopUp::DrawRequirements() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  Commands& commands = core->SharedLogicCommands();
  const auto price = MemberOf<BuildingModuleCmd>(commands)->GetUpgradePrice(_data.BuildContainerId);
  // Copied into a vector so that price entries can be matched to rows by index.
  std::vector<std::pair<std::string, int32_t>> ids;
  for (const auto& [id, count] : price) ids.emplace_back(id, count);
  const IDefinitions& definitions = *core->GetDefinitions();
  const ResourcesSpendModuleCmd& spend = MemberOf<ResourcesSpendModuleCmd>(commands);
  for (std::size_t i = 0; i < _requirementItems.size(); ++i) {
    RequirementItem* line = _requirementItems[i].Get();
    if (line == nullptr) continue;
    // Rows past the end of the price are hidden: 2 entries over 4 rows leave the last two off.
    // Entries beyond the number of rows are not drawn.
    const bool shown = i < ids.size();
    line->GetGameObject().SetActive(shown);
    if (!shown) continue;
    // The first number is what the player's storages hold, the second what the upgrade costs.
    line->Draw(RecipeElementModel{definitions.Get<GameItemDef>(std::string_view(ids[i].first)),
                                  spend->GetCountInPlayerStorages(ids[i].first), ids[i].second, false},
               true);
  }
}

void ContainerUpgradePopUp::Upgrade() {
  BuildManager* manager = BuildManager::Instance(GetWorld());
  // A refused upgrade, or no build manager, leaves the pop-up open as it was drawn.
  if (manager != nullptr && manager->TryUpgrade(_data.BuildContainerId)) Close();
}

// Passes on only the container id and leaves this pop-up open.
void ContainerUpgradePopUp::WhereToFind() {
  UiWindowsManager::Instance(GetWorld()).GetOrCreate<RequiresSourcesView>().ShowForBuildContainer(_data.BuildContainerId);
}

}  // namespace cairn::ui
