#pragma once
// The text form of a value in the RPC framework's log lines and in OperationResult's text:
// a record as "Name { Member = value, ... }" from its declaration, an enum by its name, a
// status code by its member name, a byte array by its length. A type may give its own form with
// a member `std::string ToString() const`; a message of the operation-message shape is printed
// by MessageText (messages.h), which leaves out everything but the five message fields.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/di/service_provider.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn::rpc {

template <class T>
std::string ValueText(const T& value);

// Specialise (or give T a ToString member) for a type of its own form.
template <class T>
struct TextForm {
  using NotSpecialised = void;
};

namespace text_detail {

inline std::string_view ShortName(std::string_view fullName) {
  const size_t dot = fullName.rfind('.');
  return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

template <class T>
std::string RecordText(const T& value) {
  std::string out(ShortName(RecordInfo<T>::Name));
  out += " {";
  bool first = true;
  ForEachField<T>([&](const auto& field) {
    out += first ? " " : ", ";
    first = false;
    out += field.Name;
    out += " = ";
    out += ValueText(field.Get(value));
  });
  out += first ? "}" : " }";
  return out;
}

}  // namespace text_detail

template <class T>
std::string ValueText(const T& value) {
  if constexpr (!requires { typename TextForm<T>::NotSpecialised; }) {
    return TextForm<T>::Text(value);
  } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
    return value.ToString();
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (DeclaredEnum<T>) {
      if (auto name = EnumName(value)) return std::string(*name);
    }
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, Bytes>) {
    return std::to_string(value.size()) + " bytes";
  } else if constexpr (IsNullable<T>) {
    return value ? ValueText(*value) : std::string("null");
  } else if constexpr (IsList<T>) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) {
      if (i != 0) out += ", ";
      out += ValueText(value[i]);
    }
    return out + "]";
  } else if constexpr (Record<T>) {
    return text_detail::RecordText(value);
  } else {
    return di::TypeDisplayName(typeid(T));
  }
}

}  // namespace cairn::rpc
