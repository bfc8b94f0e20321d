#pragma once
// How the framework writes a data or balance type as text and bytes. C++ cannot read a class's
// members at run time, so a stored data type is a record (core/records/record.h) that also
// declares itself to the type registry with CAIRN_DATA; the registry then carries the type's
// format, and the serializers and balance providers reach it through the type alone:
//
//   struct IslandProgress {
//     int32_t Level = 0;
//     CAIRN_RECORD(IslandProgress, "Client.Islands.IslandProgress", Class, (0, Level));
//     CAIRN_DATA(IslandProgress, Struct);
//     CAIRN_DESCRIBE_DATA(type) { type.Attribute(SerializationKeyAttribute("island")); }   // optional
//   };
//
// The format is the record's JSON save form (serialization/json/) and its MessagePack array form
// (core/formats/). The system's value types (System.Int32, System.String...) have theirs built
// in. The format's functions are made where the assembly listing the type is compiled
// (data_format_of.h), so a data type's own header stays light.

#include <any>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/types/type_declaration.h"

namespace cairn::types {
class TypeInfo;
using Type = const TypeInfo*;
}  // namespace cairn::types

namespace cairn::architecture {

class DataFormat {
 public:
  CAIRN_TYPE(DataFormat, "Architecture.Data.DataFormat");
  static constexpr types::AttributeUsage CairnAttributeUsage{
      types::AttributeTargets::Class | types::AttributeTargets::Struct, false, false};

  // The type is a collection or text: a missing entry reads as the empty collection.
  bool Enumerable = false;
  // The type is a list, written as a JSON array.
  bool IsList = false;
  // The type is written as a JSON object: a missing entry reads as "{}".
  bool Object = false;
  // Value (a T at the address) to text and bytes; back into a new T. Reading throws on damage.
  std::string (*ToJson)(const void* value) = nullptr;
  std::shared_ptr<void> (*FromJson)(std::string_view text) = nullptr;
  std::vector<std::byte> (*ToBytes)(const void* value) = nullptr;
  std::shared_ptr<void> (*FromBytes)(std::span<const std::byte> bytes) = nullptr;
  // A new T made by its default constructor.
  std::shared_ptr<void> (*MakeDefault)() = nullptr;
  // A JSON array of T as a std::vector<T> (throws on damage); its length.
  std::any (*ListFromJson)(std::string_view text) = nullptr;
  std::size_t (*ListCount)(const std::any& list) = nullptr;

  // The format the type declares (its own, not a base type's), or the built-in one of the
  // system's value types; null when it has none.
  static const DataFormat* Of(types::Type type);
};

// Made in data_format_of.h.
template <class T>
DataFormat DataFormatOf();

namespace detail {
template <class Self, class Describer>
void DescribeData(Describer& type) {
  if constexpr (requires(Describer& d) { Self::CairnDescribeData(types::Tag<Self>{}, d); }) {
    Self::CairnDescribeData(types::Tag<Self>{}, type);
  }
}
}  // namespace detail

}  // namespace cairn::architecture

// Declares a record to the type registry as a data type (with the record's full name) and gives
// it its format. A type that wants more in its description adds CAIRN_DESCRIBE_DATA (a derived
// record's own, never its base's).
#define CAIRN_DATA(Self, Kind)                                                                 \
  using CairnTypeSelf = Self;                                                                  \
  using CairnTypeParts = ::cairn::types::Parts<>;                                              \
  static constexpr ::cairn::types::TypeKind CairnTypeKind = ::cairn::types::TypeKind::Kind;    \
  static void CairnDescribe(::cairn::types::Tag<Self>, auto& type) {                           \
    type.Attribute(::cairn::architecture::DataFormatOf<Self>());                               \
    ::cairn::architecture::detail::DescribeData<Self>(type);                                   \
  }
#define CAIRN_DESCRIBE_DATA(type) static void CairnDescribeData(::cairn::types::Tag<CairnTypeSelf>, auto& type)
