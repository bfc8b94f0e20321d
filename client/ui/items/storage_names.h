#pragma once
// The names of storages as the screens show them, and the pop-up in which the player names a
// placed storage box.
//
//   label.SetText(StoragesUIExtensions::GetNameForStorage(world, storageId));
//   RenameStorageView::ShowFor(world, storageId);
//
// A storage's name is the player's own when it has one, else the localised name of the box
// placed on the current location with that storage, else the localised "container_key". A name
// is the player's text: every label shows it as plain text, never as rich-text tags. The
// pop-up's field takes at most 20 UTF-16 units, as the logic counts a name's length (an
// emoji is two); its confirm button is usable only while the logic finds the name valid (1 to
// 20 units, used by no storage, this one included), and confirming sends the one rename
// command.

#include <string>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"

namespace cairn::engine {
class Button;
class InputField;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

struct StoragesUIExtensions {
  static std::string GetNameForStorage(engine::World& world, int storageId);
  // The longest start of the text (whole characters) of at most maxUnits UTF-16 units.
  static std::string CutToUtf16Units(const std::string& text, int maxUnits);
};

class RenameStorageView final : public UiWindow<RenameStorageView, PopUp> {
 public:
  RenameStorageView() = default;
  RenameStorageView(const RenameStorageView& original);

  engine::Ref<engine::Button> _cancelBtn;
  engine::Ref<engine::Button> _confirmBtn;
  engine::Ref<engine::InputField> _inputText;

  // Opens the pop-up (asked by key) for the storage; false when it cannot be had.
  static bool ShowFor(engine::World& world, int storageId);
  void ShowFor(int storageId);
  int StorageId() const { return _storageId; }
  void Confirm();

 protected:
  void Awake() override;

 private:
  void Check();
  void OnTextChanged(const std::string& text);

  int _storageId = -1;
};

// Registers "UI/RenameStorageView" and the pop-up's key.
void InstallStorageNames(engine::World& world);

}  // namespace cairn::ui
