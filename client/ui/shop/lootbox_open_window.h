#pragma once
// Opening a loot-box item (not a shop entry): from the mail at once, the rolled items going
// straight to the loot-box reward window; or from an inventory stack through this window, which
// shows the box and what it can drop and opens it only when its open button is pressed.
//
//   LootboxOpenWindow::OpenFromMailStorage(world, box, mailIndex);
//   LootboxOpenWindow::OpenFromInventory(world, 0, stackIndex);
//
// Main thread only.

#include <functional>
#include <optional>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "core/records/value_types.h"
#include "logic/items/loot_box_module.h"

namespace cairn {
namespace engine {
class Button;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class LootBoxGrid;
class RewardElement;

class LootboxOpenWindow final : public UiWindow<LootboxOpenWindow, PopUp>, public IBackButtonHandler {
 public:
  enum class LootboxStates { Start = 0, OpenInProcess = 1, OpenEnd = 2 };
  using GetDrop = std::function<Nullable<LootBoxResult>()>;

  LootboxOpenWindow() = default;
  LootboxOpenWindow(const LootboxOpenWindow& original) = default;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<RewardElement> _lootBoxElement;
  engine::Ref<engine::Text> _descriptionWrapper;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _openButton;
  engine::Ref<engine::Button> _okButton;
  engine::Ref<LootBoxGrid> _lootBoxGrid;

  // The reward window plays what the command gave; nothing opens for a mail without a box.
  static void OpenFromMailStorage(engine::World& world, const LootBoxDef& def, int mailStorageIndex);
  // A stack that holds no loot box is logged and opens nothing.
  static void OpenFromInventory(engine::World& world, int storageIndex, int stackIndex);

  void Show(const LootBoxDef& def, GetDrop getDrop);
  void SetupState(LootboxStates state);
  void Hide();
  void OpenBox();
  void HandleBackButton() override { Hide(); }
  LootboxStates State() const { return _state; }

 private:
  const LootBoxDef* _def = nullptr;
  GetDrop _getDropAction;
  LootboxStates _state = LootboxStates::Start;
};

}  // namespace cairn::ui
