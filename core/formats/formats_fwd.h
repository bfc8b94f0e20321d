#pragma once
// The seam between the logic core and its byte formats. The core writes and reads values only
// through SerializerBase (core/modules/serializer_base.h), whose typed operations forward to
// these two function templates; the format layer defines them for every type it can write
// (records, built-in values, a module state in its polymorphic form, the module-state list).

#include <cstddef>
#include <span>

#include "core/records/value_types.h"

namespace cairn::formats {

// value written as a value of the declared type T.
template <class T>
Bytes Write(const T& value);

// One value of type T read from data.
template <class T>
T Read(std::span<const std::byte> data);

}  // namespace cairn::formats
