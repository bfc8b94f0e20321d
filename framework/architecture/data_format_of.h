#pragma once
// The format functions of a data type (data_format.h): included where the assembly that lists
// data types is compiled.

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/formats/formats.h"
#include "core/records/value_types.h"
#include "framework/architecture/data_format.h"
#include "serialization/json/json_value_reader.h"
#include "serialization/json/json_value_writer.h"

namespace cairn::architecture {

template <class T>
DataFormat DataFormatOf() {
  DataFormat format;
  format.Enumerable = IsList<T> || std::is_same_v<T, std::string>;
  format.IsList = IsList<T>;
  format.Object = Record<T>;
  format.ToJson = [](const void* value) { return json::ToJson(*static_cast<const T*>(value)); };
  format.FromJson = [](std::string_view text) -> std::shared_ptr<void> {
    if constexpr (Record<T> || IsList<T>) {
      return std::make_shared<T>(json::FromJson<T>(text));
    } else if constexpr (std::is_same_v<T, bool>) {
      if (text == "true" || text == "false") return std::make_shared<bool>(text == "true");
      throw json::JsonFormatError("expected true or false");
    } else {
      // The reader takes documents that are objects or arrays: a number or a text is read as
      // the one element of an array.
      List<T> one = json::FromJson<List<T>>("[" + std::string(text) + "]");
      if (one.size() != 1) throw json::JsonFormatError("expected one value, found " + std::to_string(one.size()));
      return std::make_shared<T>(std::move(one.front()));
    }
  };
  format.ToBytes = [](const void* value) { return formats::Write(*static_cast<const T*>(value)); };
  format.FromBytes = [](std::span<const std::byte> bytes) -> std::shared_ptr<void> {
    return std::make_shared<T>(formats::Read<T>(bytes));
  };
  format.MakeDefault = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
  // A table of flags has no list form (std::vector<bool> holds no bools).
  if constexpr (!std::is_same_v<T, bool>) {
    format.ListFromJson = [](std::string_view text) { return std::any(json::FromJson<List<T>>(text)); };
    format.ListCount = [](const std::any& list) { return std::any_cast<const List<T>&>(list).size(); };
  }
  return format;
}

}  // namespace cairn::architecture
