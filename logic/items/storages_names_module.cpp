/*
 * Keeps at most one name per storage id, in step with the registry in StoragesModule. Renaming
 * checks the storage, then the name, and only then stores it and pushes the event. Names leave
 * through the removal handler or the sweep at session start.
 */
#include "logic/items/storages_names_module.h"

#include <utility>
#include <vector>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "platform/text/utf8.h"

namespace cairn {

int32_t Utf16Length(std::string_view text) {
  int32_t units = 0;
  for (size_t i = 0; i < text.size();) {
    const utf8::Decoded decoded = utf8::DecodeAt(text, i);
    // A code point above U+FFFF takes a surrogate pair in UTF-16, so an emoji such as U+1F600
    // counts as 2 and ten of them fill the limit of 20.
    units += decoded.CodePoint > 0xFFFF ? 2 : 1;
    i += decoded.Length;
  }
  return units;
}

StoragesNamesModule::StoragesNamesModule(std::shared_ptr<StoragesNamesModuleState> state, EventManager& events,
                                         StoragesModule& storages, Logger<StoragesModule> logger)
    : SerializableModuleBase(std::move(state)), events_(&events), storages_(&storages), logger_(std::move(logger)) {
  events_->SubscribeTo(BindEventHandler<&StoragesNamesModule::OnStorageRemove>(this));
}

NameValidResult StoragesNamesModule::IsNameValid(const std::string& name) const {
  const int32_t length = Utf16Length(name);
  if (length < 1 || length > MaxNameLength) return NameValidResult::IncorrectLength;
  for (const auto& entry : State().Names)
    if (entry.Value == name) return NameValidResult::AlreadyExist;
  return NameValidResult::Valid;
}

void StoragesNamesModule::SetNameToStorage(int32_t storageId, const std::string& name) {
  if (!storages_->Contains(storageId)) {
    LogWarning(logger_.Get(), "Try to set name to not exist storage " + std::to_string(storageId));
    return;
  }
  if (IsNameValid(name) != NameValidResult::Valid) {
    LogWarning(logger_.Get(), "Try to set not valid name " + name + " to storage " + std::to_string(storageId));
    return;
  }
  State().Names.Set(storageId, name);
  events_->PushEvent(*std::make_shared<const RenameStorageEvent>(storageId, name));
}

std::optional<std::string> StoragesNamesModule::GetName(int32_t storageId) const {
  if (const std::string* name = State().Names.Find(storageId)) return *name;
  return std::nullopt;
}

void StoragesNamesModule::HandleSessionStart() {
  // Ids are collected first and removed afterwards, so the dictionary is not changed while it is
  // being walked.
  std::vector<int32_t> gone;
  for (const auto& entry : State().Names)
    if (!storages_->Contains(entry.Key)) gone.push_back(entry.Key);
  for (int32_t id : gone) State().Names.Remove(id);
}

// Freed ids are handed out again by RegisterStorage; a name left behind would show up on the next
// storage with that id.
void StoragesNamesModule::OnStorageRemove(const StorageRemoveEvent& e) { State().Names.Remove(e.StorageId); }

CAIRN_STATE_TYPE_ENTRY(StoragesNamesModuleState);

}  // namespace cairn
