/*
 * Exposes one Sort command that passes a storage id and this module's comparer to StoragesModule,
 * which does the actual reordering.
 */
#pragma once
// Sorts a storage's slots in the default stack order.

#include <cstdint>

#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/items/default_game_item_stack_comparer.h"
#include "logic/items/storages_module.h"

namespace cairn {

class StoragesSortingModule final : public ISharedModule {
 public:
  CAIRN_MODULE(StoragesSortingModule, "CommonModules.StoragesSortingModule");
  using CairnInject = di::Inject<StoragesModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Sort));

  explicit StoragesSortingModule(StoragesModule& storages) : storages_(&storages) {}

  void Sort(int32_t storageId) { storages_->Sort(storageId, comparer_); }

 private:
  StoragesModule* storages_;
  // One comparer serves each Sort call, so equal calls order stacks by the same rule.
  DefaultGameItemStackComparer comparer_;
};

}  // namespace cairn
