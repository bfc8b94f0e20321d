#include "logic/items/storages_operations.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/random/argument_errors.h"

namespace cairn {
namespace {

std::string IdOf(const GameItemsStack& stack) {
  const auto id = stack.ItemId();
  if (!id) throw ArgumentNullError("item");
  return std::string(*id);
}

}  // namespace

void StoragesOperations::Swap(IStorage& storageFrom, int32_t from, IStorage& storageTo, int32_t to,
                              const IDefinitions& definitions) {
  GameItemsStack& a = storageFrom.GetAt(from);
  GameItemsStack& b = storageTo.GetAt(to);

  if (!b.IsEmpty() && !a.IsEmpty() && a.ItemId() == b.ItemId()) {
    const std::string id = IdOf(a);
    const GameItemDef* item = definitions.Get<GameItemDef>(id);
    if (item == nullptr) throw ArgumentError("item", "item " + id);
    if (item->StackSize != 1) {
      const int32_t moved = storageTo.TrySetAt(to, id, a.Count, a.CollectedCount, 0);
      if (moved < 1) return;
      // The target may be the very slot of a (one storage, one index): take from it again.
      storageFrom.GetAt(from).RemoveCount(moved);
      return;
    }
  }

  // Both stacks leave their slots (they may be one stack when the slots are the same); each slot
  // gets a fresh empty stack, and each storage takes what arrives through its own rules.
  const GameItemsStack movedA = a;
  const GameItemsStack movedB = b;
  storageFrom.GetAllElements().at(static_cast<size_t>(from)) = GameItemsStack::Create(&definitions);
  storageTo.GetAllElements().at(static_cast<size_t>(to)) = GameItemsStack::Create(&definitions);

  if (movedB.IsEmpty()) {
    storageFrom.RemoveAt(from, false);
  } else {
    storageFrom.SetAt(from, IdOf(movedB), movedB.Count, movedB.CollectedCount, movedB.DurabilityValue);
    storageFrom.GetAt(from).ItemProperties = movedB.ItemProperties;
  }
  if (movedA.IsEmpty()) {
    storageTo.RemoveAt(to, false);
  } else {
    storageTo.SetAt(to, IdOf(movedA), movedA.Count, movedA.CollectedCount, movedA.DurabilityValue);
    storageTo.GetAt(to).ItemProperties = movedA.ItemProperties;
  }
}

int32_t StoragesOperations::TryTakeFromTo(IStorage& storageFrom, int32_t from, IStorage& storageTo, int32_t to,
                                          const IDefinitions& definitions) {
  (void)definitions;
  GameItemsStack& source = storageFrom.GetAt(from);
  const GameItemsStack& target = storageTo.GetAt(to);
  if (!target.IsEmpty() && target.ItemId() != source.ItemId()) return 0;
  const int32_t result =
      storageTo.TrySetAt(to, IdOf(source), source.Count, source.CollectedCount, source.DurabilityValue);
  if (result < 1) return 0;
  storageTo.GetAt(to).ItemProperties = storageFrom.GetAt(from).ItemProperties;
  storageFrom.GetAt(from).RemoveCount(result);
  return result;
}

}  // namespace cairn
