/*
 * Maps the type index inside a status code to an enum type through a process-wide registry.
 * Lookups read the published array without locking, while Register and UnregisterAll take turns on
 * WriteMutex. Creating a code through the constructors here freezes the registry, because a code
 * stores only an index and its meaning depends on the array's order.
 */
#include "net/rpc/status_code.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace cairn::rpc {
namespace {

using Types = std::vector<const StatusEnumType*>;

// Readers load the current array without a lock; a registration publishes a new one. Replaced
// arrays are kept, so a reader still walking one is never left with freed memory (they are
// replaced only during start-up and in tests: a handful for the whole process).
struct Registry {
  std::mutex WriteMutex;
  std::vector<std::unique_ptr<const Types>> All;
  std::atomic<const Types*> Current{nullptr};
  std::atomic<bool> Frozen{false};

  // The built-in enum always takes index 0, which the BuiltInOperationState constructor relies on.
  // All and Current are declared earlier, so they are ready when Publish runs.
  Registry() { Current.store(Publish(Types{&StatusEnumTypeOf<BuiltInOperationState>()}), std::memory_order_release); }

  const Types* Publish(Types types) {
    // Each array has its own allocation, so growth of All does not move an array that Current
    // points to.
    All.push_back(std::make_unique<const Types>(std::move(types)));
    return All.back().get();
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

const Types& CurrentTypes() { return *TheRegistry().Current.load(std::memory_order_acquire); }

}  // namespace

void StatusCode::Freeze() noexcept {
  std::atomic<bool>& frozen = TheRegistry().Frozen;
  // The cheap load comes first so that creating codes does not write to shared memory each time
  // once the flag is set.
  if (!frozen.load(std::memory_order_relaxed)) frozen.store(true, std::memory_order_release);
}

StatusCode::StatusCode(uint16_t typeIndex, uint16_t value) noexcept
    : code_(uint32_t{typeIndex} | (uint32_t{value} << 16)) {
  Freeze();
}

StatusCode::StatusCode(uint32_t raw) noexcept : code_(raw) { Freeze(); }

StatusCode::StatusCode(BuiltInOperationState member) noexcept : StatusCode(uint16_t{0}, static_cast<uint16_t>(member)) {}

const StatusEnumType* StatusCode::GetEnumType() const noexcept {
  const Types& types = CurrentTypes();
  // An index past the array, such as one in a raw code from a peer with more enums registered,
  // gives null.
  return TypeIndex() < types.size() ? types[TypeIndex()] : nullptr;
}

std::string StatusCode::ToString() const {
  const StatusEnumType* type = GetEnumType();
  // Prints the whole packed number: index 7 with value 1 reads "Unknown.65543" when no type has
  // index 7.
  if (type == nullptr) return "Unknown." + std::to_string(code_);
  if (type->MemberName != nullptr) {
    if (auto name = type->MemberName(Value())) return std::string(*name);
  }
  return "null";
}

void StatusCode::Register(std::span<const StatusEnumType* const> types) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.WriteMutex);
  if (registry.Frozen.load(std::memory_order_acquire)) throw InvalidOperationError("StatusCode registry is freeze.");
  const Types& current = *registry.Current.load(std::memory_order_acquire);
  // Keeps each index below kUnregistered, so GetEnumTypeCode's "not found" result cannot be
  // mistaken for a real index.
  if (current.size() + types.size() >= kUnregistered) throw InvalidOperationError("Max registered enum");
  for (const StatusEnumType* type : types) {
    if (type == nullptr || !type->IsEnum) throw InvalidOperationError("Register type must be enum");
  }
  // Reached only once the whole batch has passed, so a rejected batch leaves the current array
  // unchanged. New types follow the existing ones, in the order given.
  Types next = current;
  next.insert(next.end(), types.begin(), types.end());
  registry.Current.store(registry.Publish(std::move(next)), std::memory_order_release);
  // One successful batch closes the registry: a second Register throws until UnregisterAll.
  registry.Frozen.store(true, std::memory_order_release);
}

void StatusCode::UnregisterAll() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.WriteMutex);
  // The first array ever published holds just the built-in enum. Codes made earlier with a higher
  // index then have no enum type.
  registry.Current.store(registry.All.front().get(), std::memory_order_release);
  registry.Frozen.store(false, std::memory_order_release);
}

size_t StatusCode::RegisteredCount() noexcept { return CurrentTypes().size(); }

bool StatusCode::IsFrozen() noexcept { return TheRegistry().Frozen.load(std::memory_order_acquire); }

uint16_t StatusCode::GetEnumTypeCode(const StatusEnumType& type) noexcept {
  const Types& types = CurrentTypes();
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i] == &type) return static_cast<uint16_t>(i);
  return kUnregistered;
}

void StatusCode::ThrowIfNotRegistered(const StatusEnumType& type) {
  if (!IsEnumRegistered(type)) throw InvalidOperationError(type.FullName + " must be registered. Use StatusCode.Register");
}

void StatusCode::ThrowValueOverflow(int64_t value) {
  throw OverflowError("Status value " + std::to_string(value) + " does not fit 16 unsigned bits");
}

}  // namespace cairn::rpc
