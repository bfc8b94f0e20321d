/*
 * Builds the operation table, an array of slots indexed by operation code, together with a map
 * from operation type to code, and answers lookups by either key. Both ways of construction check
 * the descriptions before Index fills the map, and later lookups hand out pointers or references
 * into the slots, which stay owned by the model. A separate model keeps handler lifetimes by type
 * and closes to registration at its first lookup. Slice is a bounds-checked cut of a byte segment.
 */
#include "net/rpc/operation_model.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace cairn::rpc {
namespace {

void RequireResultType(const RuntimeType& operationType, const RuntimeType* resultType) {
  if (resultType == nullptr)
    throw ArgumentError("The operation " + operationType.FullName + " names no result type");
}

// Codes declared by more than one operation, in order of first appearance.
void ThrowIfFindDuplicates(const std::vector<const OperationDescription*>& descriptions) {
  // The map iterates by code, so this list is what preserves the order of first appearance.
  std::vector<uint32_t> order;
  std::map<uint32_t, std::vector<const OperationDescription*>> byCode;
  for (const OperationDescription* d : descriptions) {
    auto& group = byCode[d->Code];
    // An empty group means that the lookup above has just created it, so each code enters the
    // order once.
    if (group.empty()) order.push_back(d->Code);
    group.push_back(d);
  }
  std::string groups;
  for (uint32_t code : order) {
    const auto& group = byCode[code];
    if (group.size() < 2) continue;
    // Two operations A and B under code 1 give "Operation code = 1, operations:A,B" and a line
    // break; a further group starts with a comma.
    if (!groups.empty()) groups += ",";
    groups += "Operation code = " + std::to_string(code) + ", operations:";
    for (size_t i = 0; i < group.size(); ++i) {
      if (i != 0) groups += ",";
      groups += group[i]->OperationType->FullName;
    }
    groups += "\n";
  }
  if (!groups.empty()) throw ArgumentError("Find duplicates for:\n" + groups);
}

}  // namespace

OperationRuntimeModel OperationRuntimeModel::CreateFromAttribute(std::span<const OperationCandidate> candidates) {
  std::vector<OperationDescription> found;
  for (const OperationCandidate& c : candidates) {
    // Skipped candidates are not checked, so an abstract type may lack a result type without
    // failing the build.
    if (!c.Attribute || c.IsAbstract) continue;
    RequireResultType(*c.Type, c.ResultType);
    const OperationAttribute& a = *c.Attribute;
    OperationDescription d(a.Code, *c.Type, *c.ResultType, a.Handle, a.ForRequest, a.ForResponse, a.WaitResponse);
    d.UseAsyncSerialize = a.UseAsyncSerialize;
    found.push_back(d);
  }
  // Sorting puts the highest code last, which sizes the table below; stability keeps operations of
  // equal code in candidate order for the duplicate message.
  std::stable_sort(found.begin(), found.end(),
                   [](const OperationDescription& a, const OperationDescription& b) { return a.Code < b.Code; });
  if (found.empty()) throw std::runtime_error("Not found operations");
  std::vector<const OperationDescription*> all;
  for (const OperationDescription& d : found) all.push_back(&d);
  // Must precede the filling of the slots, where a second description of the same code would
  // silently replace the first.
  ThrowIfFindDuplicates(all);

  // Codes 1 and 4 give five slots, with 0, 2 and 3 empty. Widening to size_t before adding 1 keeps
  // the largest 32-bit code from wrapping to 0 where size_t is 64 bits.
  std::vector<std::optional<OperationDescription>> slots(size_t{found.back().Code} + 1);
  for (const OperationDescription& d : found) slots[d.Code] = d;
  return OperationRuntimeModel(Sorted{}, std::move(slots));
}

// The Sorted tag selects this private constructor, which repeats no checks because
// CreateFromAttribute has already made them.
OperationRuntimeModel::OperationRuntimeModel(Sorted, std::vector<std::optional<OperationDescription>> slots)
    : slots_(std::move(slots)) {
  Index();
}

OperationRuntimeModel::OperationRuntimeModel(std::vector<std::optional<OperationDescription>> descriptions)
    : slots_(std::move(descriptions)) {
  std::vector<const OperationDescription*> filled;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]) continue;
    // Lookups by code use the slot number alone, so a description with code 3 must sit in slot 3.
    if (slots_[i]->Code != i) throw ArgumentError("Description array must be ordered by code.");
    RequireResultType(*slots_[i]->OperationType, slots_[i]->ResultType);
    filled.push_back(&*slots_[i]);
  }
  ThrowIfFindDuplicates(filled);
  Index();
}

void OperationRuntimeModel::Index() {
  for (const auto& slot : slots_) {
    // emplace keeps an existing entry, so a type described under several codes maps to the lowest
    // of them.
    if (slot) typeToCode_.emplace(slot->OperationType, slot->Code);
  }
}

const OperationDescription* OperationRuntimeModel::GetDescriptionBy(uint32_t code) const {
  if (code >= slots_.size())
    throw IndexOutOfRangeError("Operation code " + std::to_string(code) + " lies beyond the operation table of " +
                               std::to_string(slots_.size()) + " slots");
  return slots_[code] ? &*slots_[code] : nullptr;
}

const OperationDescription* OperationRuntimeModel::FindDescription(uint32_t code) const noexcept {
  return code < slots_.size() && slots_[code] ? &*slots_[code] : nullptr;
}

const OperationDescription& OperationRuntimeModel::GetDescriptionBy(const RuntimeType& operationType) const {
  // The key is the address of the RuntimeType, not its name, so the lookup must use the same
  // object as the description.
  auto it = typeToCode_.find(&operationType);
  if (it == typeToCode_.end())
    throw KeyNotFoundError("The operation type " + operationType.FullName + " is not in the operation table");
  return *slots_[it->second];
}

std::vector<const OperationDescription*> OperationRuntimeModel::Descriptions() const {
  std::vector<const OperationDescription*> out;
  for (const auto& slot : slots_) {
    if (slot) out.push_back(&*slot);
  }
  return out;
}

void DescriptionRuntimeModel::Register(const RuntimeType& operationType, HandlerDescription description) {
  std::lock_guard lock(mutex_);
  // Checked under the lock, so the freeze cannot fall between this test and the insertion.
  if (frozen_.load(std::memory_order_acquire))
    throw InvalidOperationError(
        "Parley.Core.Models.DescriptionRuntimeModel is freeze. Use Register before first user GetByOperation");
  if (!descriptions_.emplace(&operationType, description).second)
    throw ArgumentError("An item with the same key has already been added. Key: " + operationType.FullName);
}

HandlerDescription DescriptionRuntimeModel::GetByOperation(const RuntimeType& operationType) {
  // The first lookup freezes under the lock, after any registration in progress; once frozen
  // the map never changes and is read without it.
  if (!frozen_.load(std::memory_order_acquire)) {
    std::lock_guard lock(mutex_);
    // The release store pairs with the acquire load above: a thread that sees true also sees every
    // registration made before it. Several first lookups may each store true, with the same
    // outcome.
    frozen_.store(true, std::memory_order_release);
  }
  auto it = descriptions_.find(&operationType);
  return it == descriptions_.end() ? Default : it->second;
}

std::span<const std::byte> Slice(std::span<const std::byte> segment, size_t index, size_t count) {
  // Testing index first keeps the subtraction from wrapping, and no sum of index and count can
  // overflow. With 10 bytes, index 8 and count 3 fails as 3 > 2, while index 10 and count 0 gives
  // an empty slice.
  if (index > segment.size() || count > segment.size() - index)
    throw ArgumentError("Slice of " + std::to_string(count) + " bytes at " + std::to_string(index) +
                        " lies outside a segment of " + std::to_string(segment.size()));
  return segment.subspan(index, count);
}

}  // namespace cairn::rpc
