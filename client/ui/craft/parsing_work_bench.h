#pragma once
// The dismantling window: the screen of a placed dismantling table. The player drops an item into
// its one requirement slot; the table takes it apart over time into up to four result slots,
// each with its own drop chance; the results are collected with the take button or by dragging
// an unlocked result slot onto an inventory cell.
//
//   ShowWindowByKey(world, ParsingWorkBenchData{benchId}, true, "a factory's use");
//
// Like the workbench window it pairs its panel with the refinery inventory and changes the game
// only through the work benches' commands. While a dismantling can still be sped up, the take
// button gives way to the speed-up button.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/craft/work_bench_slot.h"
#include "client/world/objects/object_windows.h"
#include "core/events/lifetime.h"

namespace cairn {
struct OnRecipeOpenEvent;
struct StorageChangeEvent;
struct UpgradeFactoryEvent;
struct WorkBenchModuleUpdateEvent;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CurrentRecipeCategoryPanel;
class InventoryViewRefinery;
class RecipeCategoryElement;
class SpeedUpAbstract;

class ParsingView final : public engine::Behaviour {
 public:
  static constexpr const char* kNeedChangeKey = "need_change_craft_ingredient_description_key";
  static constexpr const char* kNeedTakeKey = "need_take_craft_results_description_key";
  static constexpr const char* kParsingKey = "parsing_process_description_key";

  ParsingView() = default;
  ParsingView(const ParsingView& original);

  engine::Ref<engine::Image> _refineryIcon;
  engine::Ref<engine::Button> _upgradeButton;
  engine::Ref<engine::Text> _refineryName;
  engine::Ref<RefineryItemTouchHandler> _requirementSlot;
  std::vector<engine::Ref<RefineryItemTouchHandler>> _resultSlots;
  engine::Ref<engine::Text> _timeLeftText;
  engine::Ref<engine::Button> _takeButton;
  engine::Ref<engine::Text> _descriptionText;
  engine::Ref<RecipeCategoryElement> _currentCategoryInCraft;
  engine::Ref<CurrentRecipeCategoryPanel> _currentCategoryPanel;  // the boosted category and its change
  std::vector<engine::Ref<SpeedUpAbstract>> _speedUpAbstractButtons;

  void TrySetup(int32_t factoryId, std::function<int()> currentStorageIdGetter);
  void UpdateState();
  void TakeItemActiveCheck();
  void DrawTime();
  void DrawButtons();
  int32_t FactoryId() const { return _factoryId; }

  void OnStorageChange(const StorageChangeEvent& event);
  void OnBenchesUpdate(const WorkBenchModuleUpdateEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const WorkBenchStateWrapper* Bench() const;
  void Take();

  int32_t _factoryId = -1;
  std::function<int()> _currentStorageIdGetter = [] { return 0; };
  std::string _needTakeCraftResultsText;
  std::string _parsingDescriptionText;
  std::string _needChangeCraftIngredientText;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class ParsingWindow final : public ParsingWorkBenchUI {
 public:
  ParsingWindow() = default;
  ParsingWindow(const ParsingWindow& original);

  engine::Ref<ParsingView> _parsingView;
  engine::Ref<InventoryViewRefinery> _inventoryViewRefinery;
  engine::Ref<engine::Button> _closeBtn;

  void SetParameters(const ParsingWorkBenchData& parameters) override;
  bool IsSetup() const { return _isSetup; }

  void OnBenchesUpdate(const WorkBenchModuleUpdateEvent& event);
  void OnUpgrade(const UpgradeFactoryEvent& event);
  void OnRecipeOpen(const OnRecipeOpenEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _isSetup = false;
  int32_t _factoryId = -1;
  bool subscribed_ = false;
  bool subscribedForLife_ = false;
  Lifetime lifetime_;
};

// The window's template "UI/ParsingWorkBenchUI".
void BuildParsingWindow(engine::GameObject& root);

}  // namespace cairn::ui
