#pragma once
// The resources trader's window: the player's items (the character trade panels) on one half,
// the trader on the other with its goods row, payment storage, deal bar, reputation and speech
// line, and a staged tutorial over both at every opening until its last stage is passed once.
// The player drags accepted resources into the payment storage; once their value reaches the
// price of the picked goods the buy button replaces the cannot-buy one.
//
//   ShowWindowByKey(world, ResourcesTraderUIParameters("beach_trader"), true, "a resources trader's use");
//
// One window serves every trader type: every opening re-initialises the trader half, which picks
// the first goods again. The speech line answers each purchase check by the result's trigger; a
// repeated trigger does not restart the line, a new one shows 0.1 s later, and whenever the line
// is shown it shows its stored trigger's text (so an opening never greets with the last visit's
// words). A selection on either half clears the other's.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/world/objects/object_windows.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "logic/commerce/resources_trader_module.h"

namespace cairn {
class BuildableObject;
class RefreshGoodsTimerUI;
struct StorageChangeEvent;
struct ResourcesTraderModuleUpdate;
struct TrySendItemToTradeStorageEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CharacterTradeInventoryUI;
class DealSuccessIndicator;
class GoodsStepScrollUI;
class TradeStorageUI;

enum class ResourcesTraderPurchaseTrigger : int32_t {
  NoGoodsChosen = 0,
  NotEnoughReputation = 1,
  NoMoreGoods = 2,
  AlreadyPurchased = 3,
  NotEnoughResources = 4,
  CanPurchase = 5,
  NotEnoughResourcesLittle = 6,
  NeedSelectResource = 7,
  InventoryFull = 8,
  ClickCanNotPurchaseBtn = 9,
  ItemPurchased = 10,
  InvalidCurrency = 11,
};

// The trigger's member name followed by "_description_key".
std::string TriggerTextKey(ResourcesTraderPurchaseTrigger trigger);

class PurchaseButtonsUI final : public engine::Behaviour {
 public:
  PurchaseButtonsUI() = default;
  PurchaseButtonsUI(const PurchaseButtonsUI& original);

  engine::Ref<engine::Button> _purchaseBtn;
  engine::Ref<engine::Button> _canNotPurchaseBtn;

  std::function<void()> PurchaseButtonClicked = [] {};
  std::function<void()> NotPurchaseButtonClicked = [] {};

  void Initialize() { SetCanPurchaseState(false); }
  // Exactly one of the two buttons shows.
  void SetCanPurchaseState(bool canPurchase);

 protected:
  void Awake() override;
};

class ReputationLevelUI final : public engine::Behaviour {
 public:
  ReputationLevelUI() = default;
  ReputationLevelUI(const ReputationLevelUI& original);

  engine::Ref<engine::Text> _reputationText;
  engine::Ref<engine::Image> _reputationProgressImage;

  void Initialize(const std::string& traderType) { _traderType = traderType; }
  void Redraw();

 private:
  std::string _traderType;
};

class TraderMessageUI final : public engine::Behaviour {
 public:
  TraderMessageUI() = default;
  TraderMessageUI(const TraderMessageUI& original);

  engine::Ref<engine::Text> _dealDescription;

  void DoChangeDescription(bool immediately, ResourcesTraderPurchaseTrigger trigger);
  void SayAboutAddedItem(const TrySendItemToTradeStorageEvent& event);
  ResourcesTraderPurchaseTrigger CurrentTrigger() const { return _currentPhraseTrigger; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StopFades();

  ResourcesTraderPurchaseTrigger _currentPhraseTrigger = ResourcesTraderPurchaseTrigger::NoGoodsChosen;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class ResourcesTraderTutorialStage final : public engine::Behaviour {
 public:
  ResourcesTraderTutorialStage() = default;
  ResourcesTraderTutorialStage(const ResourcesTraderTutorialStage& original)
      : engine::Behaviour(original), _stageObjects(original._stageObjects) {}

  std::vector<engine::Ref<engine::GameObject>> _stageObjects;

  void Show();
  void Hide();
};

class ResourcesTraderTutorial final : public engine::Behaviour {
 public:
  ResourcesTraderTutorial() = default;
  ResourcesTraderTutorial(const ResourcesTraderTutorial& original);

  engine::Ref<engine::Button> _clickButton;
  std::vector<engine::Ref<ResourcesTraderTutorialStage>> _stages;

  void TryShow();
  void Show();
  void NextStageClick();
  int CurrentStage() const { return _currentStage; }

 protected:
  void Awake() override;

 private:
  void Bind();

  int _currentStage = 0;
  bool bound_ = false;
};

class ResourcesTraderSideUI final : public engine::Behaviour {
 public:
  ResourcesTraderSideUI();
  ResourcesTraderSideUI(const ResourcesTraderSideUI& original);

  engine::Ref<engine::Image> _traderIcon;
  engine::Ref<engine::GameObject> _noResourcesPanel;
  engine::Ref<TraderMessageUI> _traderMessage;
  engine::Ref<RefreshGoodsTimerUI> _refreshGoodsTimer;
  engine::Ref<ReputationLevelUI> _reputationLevel;
  engine::Ref<PurchaseButtonsUI> _purchaseButtons;
  engine::Ref<GoodsStepScrollUI> _goodsStepScroll;
  engine::Ref<DealSuccessIndicator> _dealSuccessIndicator;
  engine::Ref<TradeStorageUI> _tradeStorage;
  engine::Ref<engine::Button> _showTradeRulesButton;

  std::function<void()> TradeStorageElementSelected = [] {};

  void Initialize(const ResourcesTraderType& type, int characterInventoryStorageId);
  void Redraw();
  void TradeStorageDeselectAll();
  void ResetGoodsList();
  void ShowTradeRulesView();
  void TryPurchase();
  void CanNotPurchaseButtonClickAction();
  void OnAnyElementSelected() { TradeStorageElementSelected(); }
  void Redraw(const StorageChangeEvent&) { Redraw(); }
  void Redraw(const ResourcesTraderModuleUpdate&) { Redraw(); }

  const ResourcesTraderType* TraderType() const { return _resourcesTraderType; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Say(ResourcesTraderPurchaseTrigger trigger);
  void SetDealTarget(float value);

  const ResourcesTraderType* _resourcesTraderType = nullptr;
  int _characterInventoryStorageId = 0;
  std::map<ResourcesTraderModule::PurchaseResult, ResourcesTraderPurchaseTrigger> _traderPurchaseReactionMessages;
  std::uint64_t _timerConnection = 0;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class ResourcesTraderWindow final : public ResourcesTraderUI {
 public:
  ResourcesTraderWindow() = default;
  ResourcesTraderWindow(const ResourcesTraderWindow& original);

  engine::Ref<ResourcesTraderSideUI> _traderSide;
  engine::Ref<engine::RectTransform> _characterInventoryParent;
  engine::Ref<ResourcesTraderTutorial> _tutorial;
  engine::Ref<engine::Button> _closeButton;

  void SetParameters(const ResourcesTraderUIParameters& parameters) override;
  void DeselectCharacterInventory();
  void UseBuildable(const BuildableObject& buildable);
  // The character trade panels, placed from their template at the first need.
  CharacterTradeInventoryUI* CharacterInventory();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<CharacterTradeInventoryUI> _characterInventory;
  std::uint64_t _useBuildableListener = 0;
  std::uint64_t _selectedListener = 0;
};

// The window's template "UI/ResourcesTraderUI" and its key.
void BuildResourcesTraderWindow(engine::GameObject& root);
void InstallResourcesTraderWindow(engine::World& world);

}  // namespace cairn::ui
