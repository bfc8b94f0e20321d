#include "core/formats/module_state_formats.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "core/modules/module_state.h"

namespace cairn::formats {
namespace {

struct BodyFormat {
  StateBodyWriter Write = nullptr;
  StateBodyReader Read = nullptr;
};

// Body formats by registry entry. Filled at start-up, read by every state written or read.
class StateFormatTable {
 public:
  void Add(StateTypeEntry& entry, BodyFormat format) {
    std::unique_lock lock(mutex_);
    formats_.insert_or_assign(&entry, format);
  }
  BodyFormat Find(const StateTypeEntry& entry) const {
    std::shared_lock lock(mutex_);
    auto it = formats_.find(&entry);
    return it == formats_.end() ? BodyFormat{} : it->second;
  }

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<const StateTypeEntry*, BodyFormat> formats_;
};

StateFormatTable& Table() {
  static StateFormatTable table;
  return table;
}

thread_local const StateTypeSource* tSource = nullptr;

[[noreturn]] void ThrowNotRegistered(const StateTypeEntry& entry) {
  throw FormatError(FormatErrorCode::NotRegistered,
                    "No binary format is registered for module state type " + std::string(entry.FullName));
}

}  // namespace

ScopedStateTypeSource::ScopedStateTypeSource(const StateTypeSource* source) : previous_(tSource) {
  tSource = source;
}
ScopedStateTypeSource::~ScopedStateTypeSource() { tSource = previous_; }

std::string_view StateTypeName(const IModuleState& state) { return state.StateType().FullName; }

StateTypeEntry* FindStateType(int32_t typeHash) {
  if (tSource != nullptr) return tSource->Find(tSource->Self, typeHash);
  return StateTypeRegistry::Instance().FindByHash(typeHash);
}

void RegisterStateFormat(StateTypeEntry& entry, StateBodyWriter write, StateBodyReader read,
                         Bytes (*writeBinary)(const IModuleState&),
                         std::shared_ptr<IModuleState> (*readBinary)(std::span<const std::byte>)) {
  Table().Add(entry, {write, read});
  if (entry.WriteBinary == nullptr) entry.WriteBinary = writeBinary;
  if (entry.ReadBinary == nullptr) entry.ReadBinary = readBinary;
}

void WriteModuleState(msgpack::Writer& w, const IModuleState* state) {
  if (state == nullptr) {
    throw FormatError(FormatErrorCode::NullReference, "Object reference not set to an instance of an object: "
                                                      "a module state to write is absent");
  }
  const StateTypeEntry& entry = state->StateType();
  const BodyFormat format = Table().Find(entry);
  if (format.Write == nullptr) ThrowNotRegistered(entry);
  w.WriteInteger(entry.TypeHash);
  format.Write(w, *state);
}

void ReadModuleState(msgpack::Reader& r, StatePtr& out) {
  const int32_t hash = r.ReadInt32();
  StateTypeEntry* entry = FindStateType(hash);
  if (entry == nullptr) {
    throw FormatError(FormatErrorCode::UnknownStateType,
                      "Try to deserialize unknown IModuleState type with hash " + std::to_string(hash));
  }
  const BodyFormat format = Table().Find(*entry);
  if (format.Read == nullptr) ThrowNotRegistered(*entry);
  out = format.Read(r);
}

void WriteModuleStateList(msgpack::Writer& w, const StateList& states) {
  w.WriteArrayHeader(states.size());
  for (const StatePtr& state : states) WriteModuleState(w, state.get());
}

void ReadModuleStateList(msgpack::Reader& r, StateList& out) {
  out.clear();
  // The count is of states, each of which is two values: a hash and a body.
  const uint32_t n = r.ReadArrayHeader();
  r.ChargeMemory(uint64_t{n} * sizeof(StatePtr));
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    try {
      ReadModuleState(r, out.emplace_back());
    } catch (msgpack::Error& e) {
      e.AddContext("state " + std::to_string(i));
      throw;
    } catch (FormatError& e) {
      e.AddContext("state " + std::to_string(i));
      throw;
    }
  }
}

}  // namespace cairn::formats
