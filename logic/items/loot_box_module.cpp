/*
 * Opens loot boxes from a storage slot or a mail. Both commands find the box's definition, remove
 * one unit and pass the definition to ProceedItem, which rolls the drop, mails each entry and
 * returns the list. A separate check goes through the definitions and throws on records that such
 * an opening, or the use of a consumable, could not work with.
 */
#include "logic/items/loot_box_module.h"

#include <algorithm>

#include "core/logging/logger.h"
#include "logic/items/drop_defs.h"
#include "logic/survival/consumables.h"

namespace cairn {

Nullable<LootBoxResult> LootBoxModuleSystem::OpenFromStorage(int32_t storageIndex, int32_t stackIndex) {
  const GameItemsStack& stack = storages_->GetAt(storageIndex, stackIndex);
  if (stack.IsEmpty()) return std::nullopt;
  const auto* box = dynamic_cast<const LootBoxDef*>(stack.Item());
  if (box == nullptr) return std::nullopt;
  storages_->RemoveOneAt(storageIndex, stackIndex);
  return ProceedItem(*box, box->Lifetime);
}

Nullable<LootBoxResult> LootBoxModuleSystem::OpenFromMail(int32_t index) {
  const List<MailObject>& mails = mail_->GetAllItems();
  const LootBoxDef* box = nullptr;
  // An index outside the list leaves box null and ends in the logged refusal below instead of an
  // exception.
  if (index >= 0 && static_cast<size_t>(index) < mails.size()) {
    for (const MailItem& item : mails[static_cast<size_t>(index)].Items) {
      box = dynamic_cast<const LootBoxDef*>(definitions_->Get<GameItemDef>(item.Key.Value));
      // The first loot box in the mail is the one opened; other items in it are passed over and
      // stay.
      if (box != nullptr) break;
    }
  }
  if (box == nullptr) {
    LogError(logger_.Get(), "1");
    return std::nullopt;
  }
  // Removing the last item erases the whole mail, but box points into the definitions and stays
  // valid. The removal also comes before ProceedItem appends new mails.
  mail_->RemoveOneAt(index, GameItemHashName(box->Id).Value);
  return ProceedItem(*box, box->Lifetime);
}

LootBoxResult LootBoxModuleSystem::ProceedItem(const LootBoxDef& box, int64_t lifetime) {
  const DropResult drop = drops_->GetDrop(box.DropId);
  LootBoxResult result;
  // Entries are not merged: an id that the drop gives twice is listed twice and mailed by two
  // calls.
  for (const DropResultItem& item : drop.Items) result.push_back({item.ID, item.Count});
  for (const auto& pair : result) init_->InitItemToMail(pair, "LootBox", false, lifetime, true);
  return result;
}

}  // namespace cairn

namespace cairn {

// Throws at the first bad record, so later ones go unreported until that one is corrected.
void CheckItemUseDefinitions(const IDefinitions& definitions) {
  for (const LootBoxDef* box : AllOrNone<LootBoxDef>(definitions)) {
    const bool rooted = std::ranges::any_of(AllOrNone<RootDiceDef>(definitions),
                                            [&](const RootDiceDef* root) { return root->DropId == box->DropId; });
    if (!rooted)
      throw DefinitionsError("definitions document: CommonModules.LootBoxDef record \"" + box->Id + "\": dropId \"" +
                             box->DropId + "\" names no drop (no CommonModules.RootDiceDef row has it)");
  }
  for (const Consumables* consumable : AllOrNone<Consumables>(definitions))
    for (const auto& [id, count] : consumable->OnUseDrop)
      if (const GameItemDef* item = nullptr; !definitions.TryGetValue<GameItemDef>(id, item))
        throw DefinitionsError("definitions document: CommonModules.Consumables record \"" + consumable->Id +
                               "\": onUseDrop names \"" + id + "\", which is no item");
}

}  // namespace cairn
