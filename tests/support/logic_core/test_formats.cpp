/*
 * Turns primitives, text and module states into bytes and back through one integer primitive,
 * PutInt and TakeInt, which the two 32- and 64-bit forms, the bool form and all length prefixes
 * share. A state is written as its type hash, its body length and the body, and the hash is looked
 * up in StateTypeRegistry on reading to find the function that rebuilds it. A list is a count
 * followed by such records. Reading consumes the span from the front, so fields must be taken in
 * the order they were written.
 */
#include "tests/support/logic_core/test_formats.h"

#include "core/modules/state_type_registry.h"

namespace cairn::formats {

using testsupport::PutInt;
using testsupport::TakeInt;
using testsupport::TestFormatError;

template <>
Bytes Write<int32_t>(const int32_t& value) {
  Bytes out;
  PutInt(out, value);
  return out;
}
template <>
int32_t Read<int32_t>(std::span<const std::byte> data) {
  return static_cast<int32_t>(TakeInt(data));
}
template <>
Bytes Write<int64_t>(const int64_t& value) {
  Bytes out;
  PutInt(out, value);
  return out;
}
template <>
int64_t Read<int64_t>(std::span<const std::byte> data) {
  return TakeInt(data);
}
template <>
Bytes Write<bool>(const bool& value) {
  Bytes out;
  PutInt(out, value ? 1 : 0);
  return out;
}
template <>
bool Read<bool>(std::span<const std::byte> data) {
  return TakeInt(data) != 0;
}
template <>
Bytes Write<std::string>(const std::string& value) {
  Bytes out;
  PutInt(out, static_cast<int64_t>(value.size()));
  for (char c : value) out.push_back(static_cast<std::byte>(c));
  return out;
}
template <>
std::string Read<std::string>(std::span<const std::byte> data) {
  const int64_t n = TakeInt(data);
  // TakeInt has already moved data past the prefix, so data.size() is what remains for the text
  // itself. Bytes after the text are ignored.
  if (n < 0 || static_cast<uint64_t>(n) > data.size()) throw TestFormatError("test format: bad text length");
  return std::string(reinterpret_cast<const char*>(data.data()), static_cast<size_t>(n));
}

namespace {
// Appends to out, so a list can place its states one after another. A null pointer has no form
// here and throws, which means a list holding one null cannot be written at all.
void WriteOne(Bytes& out, const ModuleStatePtr& state) {
  if (!state) throw std::invalid_argument("test format: absent state");
  const StateTypeEntry& type = state->StateType();
  if (type.WriteBinary == nullptr) throw TestFormatError("test format: no format for " + std::string(type.FullName));
  Bytes body = type.WriteBinary(*state);
  PutInt(out, type.TypeHash);
  PutInt(out, static_cast<int64_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}
ModuleStatePtr ReadOne(std::span<const std::byte>& data) {
  // The span is taken by reference and moved on, which is how the list reader finds the next
  // state.
  const auto hash = static_cast<int32_t>(TakeInt(data));
  const int64_t n = TakeInt(data);
  if (n < 0 || static_cast<uint64_t>(n) > data.size()) throw TestFormatError("test format: bad state length");
  StateTypeEntry* type = StateTypeRegistry::Instance().FindByHash(hash);
  if (type == nullptr || type->ReadBinary == nullptr) {
    throw TestFormatError("Try to deserialize unknown IModuleState type with hash " + std::to_string(hash));
  }
  auto body = data.first(static_cast<size_t>(n));
  // The caller's span moves on by the declared length, not by what ReadBinary uses, so a reader
  // that leaves bytes unread cannot shift the states after it.
  data = data.subspan(static_cast<size_t>(n));
  return type->ReadBinary(body);
}
}  // namespace

template <>
Bytes Write<ModuleStatePtr>(const ModuleStatePtr& value) {
  Bytes out;
  WriteOne(out, value);
  return out;
}
template <>
ModuleStatePtr Read<ModuleStatePtr>(std::span<const std::byte> data) {
  return ReadOne(data);
}
template <>
Bytes Write<ModuleStateList>(const ModuleStateList& value) {
  Bytes out;
  PutInt(out, static_cast<int64_t>(value.size()));
  for (const auto& s : value) WriteOne(out, s);
  return out;
}
template <>
ModuleStateList Read<ModuleStateList>(std::span<const std::byte> data) {
  const int64_t n = TakeInt(data);
  // Caps the count by the bytes left: a count of 11 with 10 bytes remaining throws before one
  // state is read.
  if (n < 0 || static_cast<uint64_t>(n) > data.size()) throw TestFormatError("test format: bad list length");
  ModuleStateList out;
  for (int64_t i = 0; i < n; ++i) out.push_back(ReadOne(data));
  return out;
}

}  // namespace cairn::formats
