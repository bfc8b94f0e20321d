#pragma once
// The check the record fuzz targets share: the input either fails with a SerializationError or
// reads into a record whose bytes read back to the same bytes; anything else aborts.

#include <cstddef>
#include <cstdlib>
#include <span>

#include "core/formats/formats.h"

namespace cairn::fuzzing {

template <class T>
bool RoundTrips(std::span<const std::byte> input, T& out) {
  try {
    out = formats::Read<T>(input);
  } catch (const formats::SerializationError&) {
    return false;
  }
  const Bytes once = formats::Write(out);
  if (formats::Write(formats::Read<T>(once)) != once) std::abort();
  return true;
}

}  // namespace cairn::fuzzing
