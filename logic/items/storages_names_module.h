#pragma once
// Names the player gives to registered storages (placed boxes). A name follows its storage: it
// is removed with the storage, and at session start every name whose storage is gone is swept.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/containers/dictionary.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "logic/items/storages_module.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

struct StoragesNamesModuleState final : ModuleState<StoragesNamesModuleState> {
  Dictionary<int32_t, std::string> Names;  // storage id to name
  CAIRN_RECORD(StoragesNamesModuleState, "CommonModules.StoragesNamesModuleState", Class, (0, Names));
};

enum class NameValidResult : int32_t { Valid = 0, IncorrectLength = 1, AlreadyExist = 2 };
CAIRN_ENUM(NameValidResult, "CommonModules.NameValidResult", Valid, IncorrectLength, AlreadyExist)

// A storage got a new name. A reference record: each rename pushes an object of its own, and a
// deferred delivery hands on that object.
struct RenameStorageEvent : ReferenceRecord<RenameStorageEvent> {
  RenameStorageEvent(int32_t storageId, std::string name) : StorageId(storageId), Name(std::move(name)) {}
  int32_t StorageId = 0;
  std::string Name;
  CAIRN_EVENT(RenameStorageEvent, "CommonModules");
};

class StoragesNamesModule final : public SerializableModuleBase<StoragesNamesModuleState>,
                                  public ISessionStartHandler {
 public:
  static constexpr int32_t MaxNameLength = 20;

  CAIRN_MODULE(StoragesNamesModule, "CommonModules.StoragesNamesModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject =
      di::Inject<std::shared_ptr<StoragesNamesModuleState>, EventManager&, StoragesModule&, Logger<StoragesModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(SetNameToStorage));

  StoragesNamesModule(std::shared_ptr<StoragesNamesModuleState> state, EventManager& events, StoragesModule& storages,
                      Logger<StoragesModule> logger);

  // Command: refusals (no such storage, an invalid name) are logged as warnings only.
  void SetNameToStorage(int32_t storageId, const std::string& name);

  // 1 to 20 UTF-16 units and no storage already named exactly so (the storage to be renamed
  // included).
  NameValidResult IsNameValid(const std::string& name) const;
  std::optional<std::string> GetName(int32_t storageId) const;
  // Sweeps the names of storages that are no longer registered.
  void HandleSessionStart() override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnStorageRemove(const StorageRemoveEvent& e);

  EventManager* events_;
  StoragesModule* storages_;
  Logger<StoragesModule> logger_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

// The length of a UTF-8 text in UTF-16 code units, decoded by the project's one decoder
// (platform/text/utf8.h): a malformed sequence counts as the one U+FFFD it reads as.
int32_t Utf16Length(std::string_view text);

CAIRN_EXTERN_STATE_TYPE_ENTRY(StoragesNamesModuleState);

}  // namespace cairn
