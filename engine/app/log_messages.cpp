/*
 * Passes each log line to the sink first and then, on the writing thread, to the registered
 * handlers. Deliver works on a snapshot of the handler list and calls handlers without holding the
 * mutex, so a handler may itself write, add or remove. The Running count of an entry ties delivery
 * to removal: Remove takes the entry out of the list, then waits until the deliveries that hold it
 * have let go.
 */
#include "engine/app/log_messages.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace cairn::engine {
namespace {

// The relays delivering on this thread, innermost last: a line written from inside one of
// their handlers is not handed to that relay's handlers again.
thread_local std::vector<const LogMessageRelay*> tDelivering;

// Searches the whole stack, not just its top, because handlers of two relays may write to each
// other's relay in turn.
bool DeliveringHere(const LogMessageRelay* relay) {
  return std::find(tDelivering.begin(), tDelivering.end(), relay) != tDelivering.end();
}

}  // namespace

std::string_view LogMessageTypeName(LogMessageType type) {
  switch (type) {
    case LogMessageType::Error: return "Error";
    case LogMessageType::Assert: return "Assert";
    case LogMessageType::Warning: return "Warning";
    case LogMessageType::Log: return "Log";
    case LogMessageType::Exception: return "Exception";
  }
  return "Log";
}

LogMessageType LogMessageTypeOf(EngineLogChannel channel) {
  // No channel maps to Assert.
  switch (channel) {
    case EngineLogChannel::Plain: return LogMessageType::Log;
    case EngineLogChannel::Warning: return LogMessageType::Warning;
    case EngineLogChannel::Error: return LogMessageType::Error;
    case EngineLogChannel::Exception: return LogMessageType::Exception;
  }
  return LogMessageType::Log;
}

LogMessageRelay::LogMessageRelay(std::shared_ptr<EngineLog> sink) : sink_(std::move(sink)) {}

void LogMessageRelay::Write(EngineLogChannel channel, std::string_view line) {
  if (!Enabled()) return;
  sink_->Write(channel, line);
  if (DeliveringHere(this)) return;
  Deliver(line, LogMessageTypeOf(channel));
}

void LogMessageRelay::Deliver(std::string_view line, LogMessageType type) {
  std::vector<std::shared_ptr<Entry>> snapshot;
  {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return;
    snapshot = entries_;
    // Counted under the same lock as the copy, so Remove cannot see 0 while this snapshot still
    // holds the entry.
    for (const auto& entry : snapshot) ++entry->Running;
  }
  tDelivering.push_back(this);
  for (const auto& entry : snapshot) {
    bool removed = false;
    {
      std::lock_guard lock(mutex_);
      // An earlier handler or another thread may have removed this entry since the snapshot; it is
      // then skipped, but its count must still be lowered below.
      removed = std::find(entries_.begin(), entries_.end(), entry) == entries_.end();
    }
    if (!removed) {
      try {
        entry->Run(line, {}, type);
      } catch (const std::exception& e) {
        // Goes straight to the sink, so the report reaches no handler.
        sink_->LogError(std::string("Exception in a log-message handler: ") + e.what());
      } catch (...) {
        sink_->LogError("Exception in a log-message handler");
      }
    }
    std::lock_guard lock(mutex_);
    if (--entry->Running == 0) finished_.notify_all();
  }
  tDelivering.pop_back();
}

LogMessageRelay::Connection LogMessageRelay::Add(Handler handler) {
  auto entry = std::make_shared<Entry>();
  entry->Run = std::move(handler);
  std::lock_guard lock(mutex_);
  // Ids start at 1 and are not reused after a removal.
  entry->Id = ++lastId_;
  entries_.push_back(entry);
  return entry->Id;
}

bool LogMessageRelay::Remove(Connection connection) {
  std::unique_lock lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->Id == connection; });
  if (it == entries_.end()) return false;
  const std::shared_ptr<Entry> entry = *it;
  entries_.erase(it);
  // The wait releases the mutex, which Deliver needs to lower Running.
  if (!DeliveringHere(this)) finished_.wait(lock, [&] { return entry->Running == 0; });
  return true;
}

std::size_t LogMessageRelay::HandlerCount() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace cairn::engine
