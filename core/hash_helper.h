#pragma once
// The persistent ids of the logic core. A type hash keys the saved states of a module and
// precedes every module state on the wire, a method hash is the id every command travels with,
// so both are the deterministic string hash of fixed texts and never change between builds:
//   type hash    string hash of the type's full original name ("CommonModules.StoragesModule")
//   method hash  string hash of "{declaring type name}.{method name}"
// The byte hash is FNV-1a followed by a fixed avalanche of shifts (right shifts arithmetic).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace cairn {

class HashHelper {
 public:
  // Type hash from the type's full original name. The first result per name is kept in a
  // process-wide, thread-safe cache and returned on later calls.
  static std::int32_t ComputeTypeHash(std::string_view typeName);

  // Method hash of a method named methodName declared by the type named declaringTypeName.
  // Not cached: commands are looked up by this id, it is computed only while indexing.
  static std::int32_t ComputeMethodHash(std::string_view declaringTypeName,
                                        std::string_view methodName);

  // String hash of a text (UTF-8 or UTF-16).
  static std::int32_t ComputeHash(std::string_view text);
  static std::int32_t ComputeHash(std::u16string_view units) noexcept;

  // Byte hash of all of data.
  static std::int32_t ComputeHash(std::span<const std::byte> data) noexcept;

  // Byte hash of data[offset] up to but not including data[end]: the third argument is an end
  // index, not a count. When offset is not below end nothing is hashed. Otherwise a negative
  // offset or an end beyond the data throws std::out_of_range before anything is hashed.
  static std::int32_t ComputeHash(std::span<const std::byte> data, std::int32_t offset,
                                  std::int32_t end);
};

}  // namespace cairn
