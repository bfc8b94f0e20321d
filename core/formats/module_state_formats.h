#pragma once
// Module states in binary.
//
// One state, polymorphic (a StatePtr): its type hash in the shortest integer form, then its body
// in its own record form: two consecutive values with nothing around them. The list of all
// states (a StateList, the save and the core's copy) is an array header counting the states,
// not the values, followed by hash and body of each state. Reading a hash that no known state
// type has fails with "Try to deserialize unknown IModuleState type with hash {h}".
//
// The body of a state of run-time type S is written and read by ModuleStateSerializer<S>, which
// the state's type must have registered: RegisterStateFormat<S>() records it for S's registry
// entry (and fills the entry's WriteBinary/ReadBinary slots). Registration is explicit, from the
// same central list that adds the state's module to its code library.
//
// Which state types a read knows: by default every type in StateTypeRegistry; a serializer
// built over a library's hash maps narrows that to the maps' state types for the calls it
// makes (ScopedStateTypeSource).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>

#include "core/formats/format_error.h"
#include "core/formats/formatter.h"
#include "core/modules/state_type_registry.h"
#include "core/records/value_types.h"

namespace cairn {
template <class T>
StateTypeEntry& StateTypeEntryOf();
}

namespace cairn::formats {

using StateBodyWriter = void (*)(msgpack::Writer& w, const IModuleState& state);
using StateBodyReader = StatePtr (*)(msgpack::Reader& r);

// Where a read looks up state type hashes.
struct StateTypeSource {
  const void* Self = nullptr;
  StateTypeEntry* (*Find)(const void* self, int32_t typeHash) = nullptr;
};

// Makes source the lookup of this thread's reads while it lives.
class ScopedStateTypeSource {
 public:
  explicit ScopedStateTypeSource(const StateTypeSource* source);
  ~ScopedStateTypeSource();
  ScopedStateTypeSource(const ScopedStateTypeSource&) = delete;
  ScopedStateTypeSource& operator=(const ScopedStateTypeSource&) = delete;

 private:
  const StateTypeSource* previous_;
};

// The state type with this hash for the current thread's reads; null when there is none.
StateTypeEntry* FindStateType(int32_t typeHash);

// Records the body format of the state type of entry. Registering the same functions again is
// harmless.
void RegisterStateFormat(StateTypeEntry& entry, StateBodyWriter write, StateBodyReader read,
                         Bytes (*writeBinary)(const IModuleState&),
                         std::shared_ptr<IModuleState> (*readBinary)(std::span<const std::byte>));

// The full name of a state's run-time type.
std::string_view StateTypeName(const IModuleState& state);

// The body format of one state type: the state's record form, no hash, nothing around it.
template <class S>
struct ModuleStateSerializer {
  static void Serialize(msgpack::Writer& w, const IModuleState& state) {
    const S* typed = dynamic_cast<const S*>(&state);
    if (typed == nullptr || typeid(*typed) != typeid(S)) ThrowWrongStateType(StateTypeName(state));
    WriteValue(w, *typed);
  }
  static StatePtr Deserialize(msgpack::Reader& r) {
    // A state list holds states, never holes: a nil body is refused rather than read as no state.
    if (r.PeekFormat() == msgpack::Format::Nil) ThrowAbsentState(TypeName<S>());
    r.ChargeMemory(sizeof(S));
    auto state = std::make_shared<S>();
    ReadValue(r, *state);
    return state;
  }

 private:
  [[noreturn]] static void ThrowWrongStateType(std::string_view given) {
    throw FormatError(FormatErrorCode::InvalidCast, "The format of module state type " +
                                                        std::string(TypeName<S>()) + " was given a state of type " +
                                                        std::string(given));
  }
  [[noreturn]] static void ThrowAbsentState(std::string_view name) {
    throw FormatError(FormatErrorCode::AbsentState, "A module state of type " + std::string(name) + " is nil");
  }
};

}  // namespace cairn::formats
