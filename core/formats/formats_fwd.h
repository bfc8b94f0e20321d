#pragma once
// The seam between the logic core and its byte formats. The core writes and reads values only
// through SerializerBase (core/modules/serializer_base.h), whose typed operations forward to
// these function templates; core/formats/formats.h defines them for every type the formats can
// write (records, built-in values, a module state in its polymorphic form, the module-state
// list). Include that header where the templates are instantiated.

#include <cstddef>
#include <span>

#include "core/records/value_types.h"

namespace cairn::msgpack {
struct Options;
}

namespace cairn::formats {

// value written as a value of the declared type T, with the game's option set.
template <class T>
Bytes Write(const T& value);

// One value of type T read from data, with the game's option set.
template <class T>
T Read(std::span<const std::byte> data);

// The same with a given option set (the network serializer's, for instance).
template <class T>
Bytes Write(const T& value, const msgpack::Options& options);
template <class T>
T Read(std::span<const std::byte> data, const msgpack::Options& options);

// Where a read looks up module state types (module_state_formats.h).
struct StateTypeSource;

// One value of type T read with the game's option set, knowing only the module state types of
// states (every registered one when states is null).
template <class T>
T ReadWithStateTypes(std::span<const std::byte> data, const StateTypeSource* states);

}  // namespace cairn::formats
