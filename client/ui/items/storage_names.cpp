/*
 * Works out the name a screen shows for a storage id and runs the pop-up that changes it. The
 * static ShowFor fetches the view by key and hands over to the member ShowFor, which fills the
 * field, keeps the id in _storageId and shows the window. After that each edit passes through
 * OnTextChanged, which trims the field, and Check, which sets the confirm button from the logic's
 * verdict. Confirm reads the field again and sends the rename for _storageId, so ShowFor must have
 * run before it.
 */
#include "client/ui/items/storage_names.h"

#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/items/storages_names_module.h"
#include "platform/text/utf8.h"

namespace cairn::ui {

std::string StoragesUIExtensions::GetNameForStorage(engine::World& world, int storageId) {
  GameLocalization& texts = GameLocalization::Of(world);
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return texts.TryLocalize("container_key");
  const Commands& commands = core->SharedLogicCommands();
  if (std::optional<std::string> name = MemberOf<StoragesNamesModuleCmd>(commands)->GetName(storageId)) return *name;
  for (const BoxContainer* box : MemberOf<BuildingModuleCmd>(commands)->GetAllBoxContainersOnCurrentLocation()) {
    if (box == nullptr || box->StorageId != storageId) continue;
    const GameItemDef* item = nullptr;
    // A box whose item definition is not found does not end the search; the loop goes on, and the
    // general key after it is the last resort.
    if (core->GetDefinitions()->TryGetValue<GameItemDef>(box->ItemConfigID, item) && item != nullptr) {
      return texts.TryLocalize(item->GetNameKey());
    }
  }
  return texts.TryLocalize("container_key");
}

// With maxUnits 3, "ab" followed by an emoji gives "ab": the two letters take 2 units, and the
// emoji's 2 more would make 4. The index i counts bytes, so the cut falls between characters.
std::string StoragesUIExtensions::CutToUtf16Units(const std::string& text, int maxUnits) {
  int units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const utf8::Decoded d = utf8::DecodeAt(text, i);
    const int width = d.CodePoint >= 0x10000 ? 2 : 1;
    if (units + width > maxUnits) break;
    units += width;
    i += d.Length;
  }
  return text.substr(0, i);
}

// _storageId is not copied, so a copy starts at -1 until ShowFor sets it.
RenameStorageView::RenameStorageView(const RenameStorageView& original)
    : UiWindow<RenameStorageView, PopUp>(original),
      _cancelBtn(original._cancelBtn),
      _confirmBtn(original._confirmBtn),
      _inputText(original._inputText) {}

void RenameStorageView::Awake() {
  if (engine::Button* cancel = _cancelBtn.Get()) cancel->OnClick().AddListener([this] { DisableWindow(); });
  if (engine::Button* confirm = _confirmBtn.Get()) confirm->OnClick().AddListener([this] { Confirm(); });
  if (engine::InputField* input = _inputText.Get()) {
    // The limit alone is not enough: twenty emoji pass it as 20 code points but make 40 units, so
    // OnTextChanged cuts again.
    input->SetCharacterLimit(StoragesNamesModule::MaxNameLength);
    input->OnValueChanged().AddListener([this](const std::string& text) { OnTextChanged(text); });
    if (engine::Text* shown = input->TextComponent()) shown->SetSupportRichText(false);
  }
}

bool RenameStorageView::ShowFor(engine::World& world, int storageId) {
  auto* view = WindowByKey<RenameStorageView>(world, window_keys::kRenameStorageView, "the storage's rename button");
  if (view == nullptr) return false;
  view->ShowFor(storageId);
  return true;
}

void RenameStorageView::ShowFor(int storageId) {
  if (engine::InputField* input = _inputText.Get()) {
    // Filling the field this way does not run OnTextChanged, so the cut is made here and Check is
    // called by hand below.
    input->SetTextWithoutNotify(StoragesUIExtensions::CutToUtf16Units(
        StoragesUIExtensions::GetNameForStorage(GetWorld(), storageId), StoragesNamesModule::MaxNameLength));
  }
  _storageId = storageId;
  Check();
  GetGameObject().SetActive(true);
  ShowWindow();
  GetTransform().SetAsLastSibling();
}

// The field counts code points; the logic counts UTF-16 units, so a text past 20 units is cut
// back to whole characters within them.
void RenameStorageView::OnTextChanged(const std::string& text) {
  engine::InputField* input = _inputText.Get();
  const std::string cut = StoragesUIExtensions::CutToUtf16Units(text, StoragesNamesModule::MaxNameLength);
  // Writing without notice keeps this handler from calling itself. Check reads the field and not
  // the parameter, so it has to come after the write.
  if (input != nullptr && cut != text) input->SetTextWithoutNotify(cut);
  Check();
}

void RenameStorageView::Check() {
  engine::Button* confirm = _confirmBtn.Get();
  engine::InputField* input = _inputText.Get();
  GameCore* core = GameCore::Instance(GetWorld());
  if (confirm == nullptr) return;
  const bool valid = input != nullptr && core != nullptr &&
                     MemberOf<StoragesNamesModuleCmd>(core->SharedLogicCommands())->IsNameValid(input->GetText()) ==
                         NameValidResult::Valid;
  confirm->SetInteractable(valid);
}

void RenameStorageView::Confirm() {
  engine::InputField* input = _inputText.Get();
  GameCore* core = GameCore::Instance(GetWorld());
  if (input == nullptr || core == nullptr) return;
  const std::string text = input->GetText();
  Commands& commands = core->SharedLogicCommands();
  // Confirm is public and can be called without the button, so the name is tested again; an
  // invalid one sends nothing and leaves the pop-up open.
  if (MemberOf<StoragesNamesModuleCmd>(commands)->IsNameValid(text) != NameValidResult::Valid) return;
  MemberOf<StoragesNamesModuleCmd>(commands).SetNameToStorage(_storageId, text);
  // The name now belongs to this storage and so counts as used, which turns the confirm button
  // off.
  Check();
  DisableWindow();
}

}  // namespace cairn::ui
