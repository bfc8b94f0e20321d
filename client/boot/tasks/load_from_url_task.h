#pragma once
// A JSON document from the content network, as a start-up task: the game-versions table, the
// definitions document and the bundle manifest each come this way.
//
//   LoadSerializedAsStringObjFromUrlTask<GameVersionsTable> load(world, events, config.GameVersionsConfigUrl(),
//                                                                true, false, &ParseGameVersions);
//   const GameVersionsTable table = co_await load.Run();
//
// The address is fixed when the task is made: "<url>.gz" for a document served gzip-compressed,
// then "?r=" and the UTC tick count since the year 1 (the world's wall clock), so that every
// attempt of one task asks for the same address and a later task passes any cache. An attempt
// takes only a 2xx answer: its body (inflated when zipped, read as UTF-8 with malformed bytes as
// U+FFFD) becomes RawData, exactly as received, and the reader turns it into the result. Any
// other answer, a broken exchange (a transfer that broke off after a 2xx head says so, with the
// transfer's error), bad gzip data or a text the reader refuses is a failed
// attempt: logged as "<address> <kind>: <reason>", then one second of the world's clock later
// the task tries again (or, without repeat, fails with that failure). GameCoreDestroyEvent cuts
// the wait short: the task then ends canceled, and no further request goes out. A request
// already under way runs to its end.
//
// A plain document's text is written to the log ("<address> answered "TEXT""), cut and escaped
// as every quote of outside text is; a zipped document's is not. Bodies are bounded (kMaxDocumentBytes, before and after inflating).
// Main thread only; the work keeps what it needs, so the task object may go while it runs.

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "client/boot/tasks/game_task.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "core/events/lifetime.h"
#include "core/records/value_types.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "platform/text/quoted.h"

namespace cairn {

// A document attempt that failed before its text could be read: the answer's status, a broken
// exchange, a body too large, data that is not gzip.
class ContentDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace url_task_detail {

// The largest body, and the largest inflated document, an attempt takes.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;
inline constexpr std::chrono::seconds kRetryWait{1};

// "<url>[.gz]?r=<ticks>" with the ticks of the world's wall clock now.
std::string AddressOf(engine::World& world, std::string url, bool zipped);
// One GET of url: the text of a 2xx answer (see above). Fails with ContentDocumentError.
async::Task<std::string> FetchText(engine::World& world, std::string url, bool zipped);
// "<url> <kind>: <reason>" as an error.
void LogAttemptFailure(EngineLog& log, const std::string& url, const std::exception_ptr& failure);
// The wait between attempts, on the world's main loop; raises OperationCanceledError once token is
// canceled.
async::Task<void> RetryWait(engine::World& world, async::CancellationToken token);

}  // namespace url_task_detail

template <class T>
class LoadSerializedAsStringObjFromUrlTask : public GameTask<T> {
 public:
  // Turns the document's text into the result; throws for a text that is no such document.
  using Reader = std::function<T(const std::string& text)>;

  LoadSerializedAsStringObjFromUrlTask(engine::World& world, InGameEventManager& eventManager, std::string url,
                                       bool repeatUntilSuccess, bool gzippedContent, Reader read)
      : GameTask<T>(world), state_(std::make_shared<State>()) {
    state_->Zipped = gzippedContent;
    state_->Url = url_task_detail::AddressOf(world, std::move(url), gzippedContent);
    state_->RepeatUntilSuccess = repeatUntilSuccess;
    state_->Read = std::move(read);
    // Never unsubscribed: the bridge forgets the handler with the task's lifetime.
    eventManager.SubscribeTo(BindEventHandler<&LoadSerializedAsStringObjFromUrlTask::GameCoreDestroyEventHandler>(this));
  }

  // The text of the last document read, as received (after inflating); none before.
  const Nullable<std::string>& RawData() const { return state_->RawData; }
  void SetRawData(Nullable<std::string> data) { state_->RawData = std::move(data); }
  // The address every attempt asks for.
  const std::string& Url() const { return state_->Url; }
  bool RepeatUntilSuccess() const { return state_->RepeatUntilSuccess; }

  void GameCoreDestroyEventHandler(const GameCoreDestroyEvent&) { state_->Token.Cancel(); }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  async::Task<T> OnRun() override { return LoadAsync(state_->Url); }

  // An attempt at url, then more as the task was asked.
  async::Task<T> LoadAsync(std::string url) { return Load(state_, this->World(), std::move(url)); }

 private:
  struct State {
    Nullable<std::string> RawData;
    std::string Url;
    bool RepeatUntilSuccess = false;
    async::CancellationTokenSource Token;
    bool Zipped = false;
    Reader Read;
  };

  static async::Task<T> Load(std::shared_ptr<State> state, engine::World& world, std::string url) {
    while (true) {
      std::exception_ptr failure;
      try {
        const async::Task<std::string> fetching = url_task_detail::FetchText(world, url, state->Zipped);
        std::string text = co_await fetching;
        if (!state->Zipped) game_task_detail::LogOf(world).Log(url + " answered " + Quoted(text));
        state->RawData = text;
        co_return state->Read(*state->RawData);
      } catch (...) {
        failure = std::current_exception();
      }
      url_task_detail::LogAttemptFailure(game_task_detail::LogOf(world), url, failure);
      const async::Task<void> waiting = url_task_detail::RetryWait(world, state->Token.Token());
      co_await waiting;
      if (!state->RepeatUntilSuccess) std::rethrow_exception(failure);
    }
  }

  std::shared_ptr<State> state_;
  Lifetime lifetime_;  // last: the handler is forgotten before the rest goes
};

}  // namespace cairn
