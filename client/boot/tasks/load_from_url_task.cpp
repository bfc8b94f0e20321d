/*
 * Builds the address of a content document, fetches it with one bounded GET, and logs or spaces
 * out failed attempts. FetchText gives the request a download handler that refuses data past the
 * limit, then looks at the handler's flag, the response code and the caught exchange error, in
 * that order, to choose the failure text. A body that passes is inflated when asked and made
 * well-formed UTF-8. The functions share no state between calls, so the caller sets the order of
 * fetch, log and wait.
 */
#include "client/boot/tasks/load_from_url_task.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "engine/app/application.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "engine/time/wall_clock.h"
#include "engine/time/wall_time.h"
#include "engine/web/web_request.h"
#include "framework/services/web_request_extensions.h"
#include "platform/compression/gzip.h"
#include "platform/errors/error_text.h"
#include "platform/text/utf8.h"

namespace cairn::url_task_detail {
namespace {

// Keeps the body, refusing it once it would pass the bound.
class BoundedDownload final : public engine::DownloadHandler {
 public:
  bool ReceiveResponse(std::int64_t, std::optional<std::int64_t> contentLength) override {
    if (contentLength && *contentLength > static_cast<std::int64_t>(kMaxDocumentBytes)) return Refuse();
    return true;
  }
  bool ReceiveData(std::string_view bytes) override {
    // The subtraction cannot wrap, since data_ never grows past the bound: with 60 MiB held of 64,
    // a block of 4 MiB still fits and one byte more is refused. This also bounds an answer that
    // declares no length.
    if (bytes.size() > kMaxDocumentBytes - data_.size()) return Refuse();
    data_.append(bytes);
    return true;
  }
  std::string Text() const override { return data_; }
  bool TooLarge() const { return tooLarge_; }

 private:
  bool Refuse() {
    tooLarge_ = true;
    return false;
  }
  std::string data_;
  // Tells a refusal made here from a transfer that broke for another reason.
  bool tooLarge_ = false;
};

std::string Answered(std::int64_t code) {
  std::string text = "the content network answered " + std::to_string(code);
  if (const std::string_view reason = engine::HttpReasonPhrase(code); !reason.empty()) text += " " + std::string(reason);
  return text;
}

}  // namespace

std::string AddressOf(engine::World& world, std::string url, bool zipped) {
  // The suffix belongs to the path, so it goes on before the query.
  if (zipped) url += ".gz";
  return url + "?r=" + std::to_string(engine::TicksSinceYearOne(world.App().WallClock().UtcNow()));
}

async::Task<std::string> FetchText(engine::World& world, std::string url, bool zipped) {
  engine::WebRequest request(world.App().Web(), world.MainThread().Loop(), std::move(url));
  const auto body = std::make_shared<BoundedDownload>();
  request.downloadHandler = body;
  std::string received;
  bool answered = true;
  try {
    received = co_await WebRequestExtensions::AsTask(request);
  } catch (const WebRequestException&) {
    answered = false;
  }
  // Asked before the code, since a refused body can follow a 2xx head and would otherwise be
  // reported as a broken transfer.
  if (body->TooLarge()) {
    throw ContentDocumentError("the document is larger than " + std::to_string(kMaxDocumentBytes) + " bytes");
  }
  const std::int64_t code = request.ResponseCode();
  if (code == 0) throw ContentDocumentError("the content network gave no answer: " + request.Error());
  // Only a 2xx answer is the document: an error page, or an error answer that happens to parse,
  // must never stand in for it.
  if (code < 200 || code > 299) throw ContentDocumentError(Answered(code));
  // A body cut short: the head was fine, the transfer's own error says what went wrong.
  if (!answered) throw ContentDocumentError("the transfer broke off after " + Answered(code) + ": " + request.Error());
  if (zipped) received = gzip::Decompress(received, kMaxDocumentBytes);
  if (!utf8::IsWellFormed(received)) received = utf8::ToWellFormed(received);
  co_return received;
}

void LogAttemptFailure(EngineLog& log, const std::string& url, const std::exception_ptr& failure) {
  std::string kind = "failure";
  try {
    // Rethrown to reach the object's dynamic type; something not derived from std::exception keeps
    // the kind "failure".
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    kind = game_task_detail::NameOf(typeid(e));
  } catch (...) {
  }
  log.LogError(url + " " + kind + ": " + ErrorText(failure));
}

async::Task<void> RetryWait(engine::World& world, async::CancellationToken token) {
  return world.MainThread().Loop().Delay(kRetryWait, std::move(token));
}

}  // namespace cairn::url_task_detail
