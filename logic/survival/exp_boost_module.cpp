/*
 * Runs one experience boost at a time and queues further ones by id hash. Two end times carry the
 * state: CurrentBoostEndTimeStamp closes the running boost, while EndTimeStamp is extended by each
 * boost that Activate queues. During play TickLogic moves to the next boost when the current one
 * runs out; at session start InitCurrentState first works through the boosts that ended in the
 * meantime. _expBoostItem mirrors the saved id as a pointer and is set again from it.
 */
#include "logic/survival/exp_boost_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/logging/logger.h"

namespace cairn {
namespace {

constexpr int64_t MsPerMinute = 60000;

// Widened before multiplying, since 35792 minutes already overflow 32 bits in milliseconds.
int64_t Millis(const ExpBoostItem& item) { return static_cast<int64_t>(item.DurationMin) * MsPerMinute; }

}  // namespace

ExpBoostModule::ExpBoostModule(std::shared_ptr<ExpBoostModuleState> state, EventManager& events, SharedLogicTime& time,
                               const IDefinitions& definitions, Logger<ExpBoostModule> logger)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      time_(&time),
      definitions_(&definitions),
      logger_(std::move(logger)) {
  for (const ExpBoostItem* item : AllOrNone<ExpBoostItem>(definitions)) _allExpBoosts.push_back(item);
  // Needs _allExpBoosts filled, because FindItem searches that list.
  InitCurrentExpBoost();
}

void ExpBoostModule::InitCurrentExpBoost() {
  const ExpBoostModuleState& s = State();
  if (s.CurrentBoostId.Value != 0 && s.CurrentBoostId != WithIdItemHashName(LegacyBoostId)) {
    _expBoostItem = FindItem(s.CurrentBoostId);
    return;
  }
  // A current end before the start means the state holds no end of its own for the running boost,
  // so the overall end is used.
  const int64_t end = s.CurrentBoostEndTimeStamp < s.StartTimeStamp ? s.EndTimeStamp.Value
                                                                    : s.CurrentBoostEndTimeStamp.Value;
  // Whole minutes only: a start of 60000 and an end of 1860000 give 30.
  const auto minutes = static_cast<int32_t>((end - s.StartTimeStamp.Value) / MsPerMinute);
  legacyItem_ = std::make_unique<ExpBoostItem>(std::string(LegacyBoostId), RarityType::norarity, 1, minutes, 2.0f);
  _expBoostItem = legacyItem_.get();
  // Listed so that FindItem can resolve the legacy id; legacyItem_ owns the object and must live
  // as long as the list.
  _allExpBoosts.insert(_allExpBoosts.begin(), legacyItem_.get());
}

int64_t ExpBoostModule::Now() const { return time_->GetTimeStamp().Value; }

const ExpBoostItem* ExpBoostModule::FindItem(int32_t id) const {
  for (const ExpBoostItem* item : _allExpBoosts)
    if (WithIdItemHashName(item->Id) == id) return item;
  return nullptr;
}

const ExpBoostItem& ExpBoostModule::Resolve(ExpBoostItemRef item) const {
  const ExpBoostItem* found = FindItem(item.Value);
  if (found == nullptr) throw std::invalid_argument("no experience boost has the id hash " + item.ToString());
  return *found;
}

// Creates the list on first use, which changes the state even from a const method; NeedTick and
// GetStackCount therefore test the optional themselves.
List<WithIdItemHashName>& ExpBoostModule::Queue() const {
  if (!State().NextBoostsQueue) State().NextBoostsQueue.emplace();
  return *State().NextBoostsQueue;
}

// Afterwards each queued id resolves, which lets TickLogic and InitCurrentState dereference the
// front item without a null check.
void ExpBoostModule::DropUndefinedQueuedBoosts() {
  if (!State().NextBoostsQueue) return;
  auto& queue = *State().NextBoostsQueue;
  // Runs backwards so that an erase shifts only entries already examined.
  for (size_t i = queue.size(); i-- > 0;) {
    if (FindItem(queue[i]) != nullptr) continue;
    LogError(logger_.Get(), "Undefined ExpBoost Item");
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The end moment itself still counts as active.
bool ExpBoostModule::IsActive() const { return State().EndTimeStamp.Value >= Now(); }

void ExpBoostModule::Activate(ExpBoostItemRef ref) {
  // Resolved before anything is written, so an unknown id throws with the state unchanged.
  const ExpBoostItem& item = Resolve(ref);
  ExpBoostModuleState& s = State();
  const int64_t now = Now();
  if (IsActive() && now < s.CurrentBoostEndTimeStamp.Value) {
    // Only the overall end moves: with both ends at minute 30, adding a 10-minute boost sets
    // EndTimeStamp to 40 and leaves the current end at 30.
    s.EndTimeStamp = s.EndTimeStamp.Value + Millis(item);
    Queue().push_back(WithIdItemHashName(item.Id));
    events_->PushEvent(BoostExpAddStackEvent{item.Id, 1});
    return;
  }
  s.StartTimeStamp = now;
  s.CurrentBoostEndTimeStamp = now + Millis(item);
  s.EndTimeStamp = s.CurrentBoostEndTimeStamp;
  events_->PushEvent(BoostExpAddEvent{item.Id, 1});
  MakeCurrent(&item);
}

void ExpBoostModule::SetCurrentBoost(ExpBoostItemRef item) {
  MakeCurrent(item.Value == 0 ? nullptr : &Resolve(item));
}

// With an item, the time stamps are left alone, so the caller sets them; null also resets the
// times and the queue.
void ExpBoostModule::MakeCurrent(const ExpBoostItem* item) {
  _expBoostItem = item;
  if (item != nullptr) {
    State().CurrentBoostId = WithIdItemHashName(item->Id);
  } else {
    State().CurrentBoostId = WithIdItemHashName();
    ResetExpBoostData();
  }
}

void ExpBoostModule::ResetExpBoostData() {
  ExpBoostModuleState& s = State();
  s.CurrentBoostId = WithIdItemHashName();
  // Both ends collapse onto the start, not below it, so the state is not mistaken for one lacking
  // a current end.
  s.CurrentBoostEndTimeStamp = s.StartTimeStamp;
  s.EndTimeStamp = s.StartTimeStamp;
  _expBoostItem = nullptr;
  Queue().clear();
}

bool ExpBoostModule::NeedTick() const {
  return _expBoostItem != nullptr || (State().NextBoostsQueue && !State().NextBoostsQueue->empty());
}

void ExpBoostModule::TickLogic() {
  DropUndefinedQueuedBoosts();
  if (_expBoostItem == nullptr) return;
  ExpBoostModuleState& s = State();
  const int64_t now = Now();
  if (s.CurrentBoostEndTimeStamp.Value - now > 0) return;
  if (Queue().empty()) {
    // Pushed before MakeCurrent, which clears the pointer that the id is read from.
    events_->PushEvent(BoostExpRemoveEvent{_expBoostItem->Id, 1});
    MakeCurrent(nullptr);
    return;
  }
  const ExpBoostItem* next = FindItem(Queue().front());  // known: the unknown ones are gone
  Queue().erase(Queue().begin());
  // Starts at the tick's time, not at the previous end, so the boost gets its full length from
  // here.
  s.StartTimeStamp = now;
  s.CurrentBoostEndTimeStamp = now + Millis(*next);
  MakeCurrent(next);
}

void ExpBoostModule::InitCurrentState() {
  ExpBoostModuleState& s = State();
  DropUndefinedQueuedBoosts();
  // Example in minutes: the current boost ended at 30, 10 and 20 are queued, and now is 45. The
  // first pass makes the 10-minute boost current until 40, the second makes the 20-minute one
  // current until 60, and the third finds it running and stops. Each repeat removes a queue entry,
  // so the loop ends.
  while (true) {
    const int64_t now = Now();
    if (now >= s.EndTimeStamp.Value) {
      ResetExpBoostData();
      return;
    }
    if (s.CurrentBoostEndTimeStamp < s.StartTimeStamp) {
      s.CurrentBoostId = WithIdItemHashName(LegacyBoostId);
      s.CurrentBoostEndTimeStamp = s.EndTimeStamp;
    }
    if (now < s.CurrentBoostEndTimeStamp.Value) {
      _expBoostItem = FindItem(s.CurrentBoostId);
      return;
    }
    if (Queue().empty()) {
      ResetExpBoostData();
      return;
    }
    const ExpBoostItem* next = FindItem(Queue().front());
    s.CurrentBoostId = WithIdItemHashName(next->Id);
    // Chained to the previous end, so time that passed between sessions is used up.
    s.StartTimeStamp = s.CurrentBoostEndTimeStamp;
    s.CurrentBoostEndTimeStamp = s.CurrentBoostEndTimeStamp.Value + Millis(*next);
    Queue().erase(Queue().begin());
    events_->PushEvent(BoostExpRemoveStackEvent{next->Id, 1});
  }
}

void ExpBoostModule::HandleSessionStart() {
  // Must precede TickLogic, which would start the next queued boost from now instead of charging
  // it for the time away.
  InitCurrentState();
  TickLogic();
}

void ExpBoostModule::OnDefsChanged() {
  ExpBoostModuleState& s = State();
  // An active boost with a start of 0 gets one now, since Duration measures from the start.
  if (IsActive() && s.StartTimeStamp.Value == 0) s.StartTimeStamp = Now();
  if (!s.NextBoostsQueue) return;
  auto& queue = *s.NextBoostsQueue;
  for (size_t i = queue.size(); i-- > 0;) {
    const ExpBoostItem* item = nullptr;
    // Asks the definitions directly, because _allExpBoosts is filled in the constructor.
    if (!definitions_->TryGetValue<ExpBoostItem>(queue[i].Value, item))
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::string ExpBoostModule::GetCurrentBoostId() const { return _expBoostItem != nullptr ? _expBoostItem->Id : ""; }

// Counts the running boost too: one running and two queued give 3.
int32_t ExpBoostModule::GetStackCount() const {
  const size_t queued = State().NextBoostsQueue ? State().NextBoostsQueue->size() : 0;
  return (_expBoostItem != nullptr ? 1 : 0) + static_cast<int32_t>(queued);
}

// Covers the running boost only, without the queued ones, and stays at 0 once it is over.
std::chrono::milliseconds ExpBoostModule::TimeToEnd() const {
  return std::chrono::milliseconds(std::max<int64_t>(0, State().CurrentBoostEndTimeStamp.Value - Now()));
}

std::chrono::milliseconds ExpBoostModule::Duration() const {
  if (!IsActive()) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(State().CurrentBoostEndTimeStamp.Value - State().StartTimeStamp.Value);
}

float ExpBoostModule::GetNormalizedTimeToEnd() const {
  // The zero duration is excluded because it would be the divisor below.
  if (!IsActive() || _expBoostItem == nullptr || _expBoostItem->DurationMin == 0) return 0.0f;
  // With 15 minutes left of a 30-minute boost this is 0.5.
  return static_cast<float>(TimeToEnd().count()) / static_cast<float>(Millis(*_expBoostItem));
}

CAIRN_STATE_TYPE_ENTRY(ExpBoostModuleState);

}  // namespace cairn
