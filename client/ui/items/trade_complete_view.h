#pragma once
// The trade hand-in window: the items a trade needs (a broken work bench's repair, an island's
// one-time trade), one line each, beside the player's storage and the boxes placed on the
// location (next, previous; every opening starts on the player's storage). A cell dragged onto
// the line of its item, or double-tapped, hands in what is still needed (one command); only the
// lines of the selected or dragged cell's item light up. Once every line is full the complete
// button replaces where-to-find; the window closes on its own trade's completion.
//
//   WindowByKey<TradeCompleteView>(world, window_keys::kTradeCompleteView, "a factory's use")->ShowForTrade(id, "forge");

#include <string>
#include <vector>

#include "client/ui/items/storage_view_common.h"
#include "client/ui/panel_colors.h"
#include "client/world/objects/object_windows.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"

namespace cairn {
struct ItemsTradeChangeEvent;
struct ItemsTradeCompleteEvent;
struct OnRecipeOpenEvent;
namespace engine {
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn {

// The trade window's view was hidden; Id is the trade definition's id.
struct TradeViewCloseEvent {
  std::string Id;
  CAIRN_EVENT(TradeViewCloseEvent, "Core.UI.Trade", TradeView);
};

}  // namespace cairn

namespace cairn::ui {

class TradeCompleteWindow;

// One needed item: handed-in over needed, or the collected text once full; a drop target.
class TradeRequirement final : public engine::Behaviour, public IGameItemReceiver {
 public:
  TradeRequirement() = default;
  TradeRequirement(const TradeRequirement& original);

  engine::Color _ownCountColorNotEnougth = panel_colors::kNotEnough;
  engine::Color _neededCountColorNotEnougth = engine::Color::White();
  engine::Color _enougthColor = panel_colors::kEnough;
  engine::Ref<engine::Image> _selectedStateHighLight;
  engine::Ref<engine::RichText> _countLabel;
  engine::Ref<engine::Image> _itemImage;

  void Setup(const GameItemDef* itemDef, int tradeIndex);
  void Draw(int ownCount, int neededCount);
  void Colorize();
  void UnColorize();
  const GameItemDef* GetCurrentItem() const { return _item; }

  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  UIGameItemTouchHandler* GetTouchHandler() override { return nullptr; }
  void SetSelected(bool) override {}
  void HideForDrag(bool) override {}
  const GameItemDef* Item() const override { return _item; }
  bool IsSelected() const override { return false; }

 private:
  const GameItemDef* _item = nullptr;
  int _tradeIndex = 0;
  bool _setuped = false;
};

class TradeRequirementsLayout final : public engine::Behaviour {
 public:
  TradeRequirementsLayout() = default;
  TradeRequirementsLayout(const TradeRequirementsLayout& original);

  std::vector<engine::Ref<TradeRequirement>> _elements;

  void Setup(int tradeId);
  void DrawRequirements();
  void Colorize(IGameItemReceiver& sender);
  void DeselectAll();

  void OnTradeChange(const ItemsTradeChangeEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _tradeId = 0;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class TradeView final : public engine::Behaviour {
 public:
  TradeView() = default;
  TradeView(const TradeView& original);

  engine::Ref<engine::Image> _tradeImage;
  engine::Ref<engine::Text> _tradeNameText;
  engine::Ref<engine::Text> _tradeDescriptionText;
  engine::Ref<engine::Text> _applyBtnText;
  engine::Ref<engine::Button> _completeBtn;
  engine::Ref<engine::Button> _sourcesBtn;
  engine::Ref<TradeRequirementsLayout> _tradeRequirementsLayout;

  void Setup(int tradeIndex, const std::string& tradeName);
  void Colorize(IGameItemReceiver& sender);
  void DeselectAll();
  void RedrawButtons();
  int TradeId() const { return _tradeId; }

  void OnTradeChange(const ItemsTradeChangeEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _tradeId = 0;
  std::string _definitionId;  // of the trade's definition; empty without one
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The storage side; the cells report to it.
class TradeInventorySide final : public StorageViewCommon {
 public:
  TradeInventorySide() = default;
  TradeInventorySide(const TradeInventorySide& original) : StorageViewCommon(original) {}

  engine::Ref<TradeCompleteWindow> _window;

  void DeselectAll(bool byStorageRecalc) override;
  void ColoriseReceivers(IGameItemReceiver& sender) override;
  void ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef* item) override;
  using StorageViewCommon::ShowInventory;
  using StorageViewCommon::ClearBags;

 protected:
  bool IsStorageSwitchAvailable() const override { return true; }
  bool ShowDescriptionPanel() const override { return false; }
  bool IsEquipFastUsageBtnActive() const override { return false; }
  bool CanUseBuildableObject() override { return OnHome(); }
  void OnUseBuildableObject() override;
  void OnSetSelect(IGameItemReceiver& element) override;
  void ProcessOnEnable() override;
  void ProcessOnDisable() override { ClearBags(); }
};

class TradeCompleteWindow final : public TradeCompleteView, public IBackButtonHandler {
 public:
  TradeCompleteWindow() = default;
  TradeCompleteWindow(const TradeCompleteWindow& original);

  engine::Ref<TradeView> _tradeView;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<TradeInventorySide> _storageSide;

  void ShowForTrade(int32_t tradeId, const std::string& configId) override;
  void HandleBackButton() override;
  int TradeIndex() const { return _tradeIndex; }

  void OnTradeComplete(const ItemsTradeCompleteEvent& event);
  void OnRecipeOpen(const OnRecipeOpenEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _tradeIndex = 0;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The window's template "UI/TradeCompleteView".
void BuildTradeCompleteWindow(engine::GameObject& root);

}  // namespace cairn::ui
