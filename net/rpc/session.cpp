/*
 * Keeps a session's property bag under one mutex and runs the closing sequence over it. Lookups
 * hand out copies of PropertyValue, which share ownership of the stored object, so a value stays
 * usable after its entry is replaced or cleared. Closing works on such copies as well.
 */
#include "net/rpc/session.h"

#include "core/di/service_provider.h"

namespace cairn::rpc {

void PropertyValue::ThrowInvalidCast(const std::type_info& wanted) const {
  throw InvalidCastError("Unable to cast a session property of type " +
                         (type_ ? di::TypeDisplayName(*type_) : std::string("none")) + " to type " +
                         di::TypeDisplayName(wanted));
}

ReceivedMessage ReceivedMessage::Copy(std::span<const std::byte> bytes) {
  auto packet = std::make_shared<const cairn::Bytes>(bytes.begin(), bytes.end());
  // The view is taken before packet is moved from; moving the shared_ptr leaves the bytes where
  // they are. Zero bytes still make a packet, so the result is not IsEmpty().
  std::span<const std::byte> view(packet->data(), packet->size());
  return ReceivedMessage(std::move(packet), view);
}

Session::Session(std::vector<SessionProperty> initialProperties) {
  for (SessionProperty& property : initialProperties) {
    // Only Value is moved, so Name is still intact for the error message.
    if (!properties_.emplace(property.Name, std::move(property.Value)).second)
      throw ArgumentError("An item with the same key has already been added. Key: " + property.Name);
  }
}

PropertyValue Session::Get(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = properties_.find(name);
  return it == properties_.end() ? PropertyValue() : it->second;
}

void Session::Set(std::string_view name, PropertyValue value) {
  std::lock_guard lock(mutex_);
  properties_.insert_or_assign(std::string(name), std::move(value));
}

PropertyValue Session::GetOrAdd(std::string_view name, const std::function<PropertyValue()>& make) {
  std::lock_guard lock(mutex_);
  auto it = properties_.find(name);
  if (it != properties_.end()) return it->second;
  // make() runs with the mutex held, so it must not touch this session's bag: the mutex is not
  // recursive. If it throws, nothing is stored.
  return properties_.emplace(std::string(name), make()).first->second;
}

std::vector<SessionProperty> Session::Properties() const {
  std::lock_guard lock(mutex_);
  std::vector<SessionProperty> out;
  out.reserve(properties_.size());
  for (const auto& [name, value] : properties_) out.push_back({name, value});
  return out;
}

void Session::Close(std::optional<std::span<const std::byte>> payload) {
  if (State() == SessionState::Opened) SendClose(payload);
}

// The bag is cleared only after every disposal has returned, so a value being disposed can still
// look up the others.
void Session::OnClosingSession() {
  // Disposed outside the lock: a disposal may read the bag.
  for (const SessionProperty& property : Properties()) {
    if (IDisposable* disposable = property.Value.Disposable()) disposable->Dispose();
  }
  {
    std::lock_guard lock(mutex_);
    properties_.clear();
  }
  OnClosedSession();
}

}  // namespace cairn::rpc
