/*
 * Holds the client's side of web requests and a scripted transport that answers them by hand.
 * SendWebRequest hands the transport a message and an Exchange; the transport calls Head, Data and
 * Finish on it, and Finish posts the outcome to the main thread, where TakeIn settles the result,
 * completes the download and calls back. The request and its exchange share a State under a mutex,
 * so either may go first. The scripted transport answers its waiting exchanges in the order they
 * were sent.
 */
#include "engine/web/web_request.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/text/ascii.h"

namespace cairn::engine {

// Compares without regard to case, so a map ordered by it treats "content-type" and "Content-Type"
// as one key.
bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return ascii::ToLower(x) < ascii::ToLower(y); });
}

std::string DownloadHandlerBuffer::Text() const {
  if (IsDisposed()) throw std::logic_error("The download handler has been disposed of.");
  return data_;
}

void DownloadHandlerBuffer::Dispose() {
  DownloadHandler::Dispose();
  data_.clear();
  // Clearing alone would keep the memory, so the string is also asked to give it back.
  data_.shrink_to_fit();
}

bool DownloadHandler::ReceiveResponse(std::int64_t, std::optional<std::int64_t>) { return true; }

// The transport's head arrives here. A handler that does not need the headers overrides only
// ReceiveResponse and is still reached.
bool DownloadHandler::ReceiveResponseHead(std::int64_t code, std::optional<std::int64_t> contentLength,
                                          const WebHeaders&) {
  return ReceiveResponse(code, contentLength);
}

void ScriptedWebTransport::Send(WebRequestMessage message, std::shared_ptr<WebExchange> exchange) {
  // Every message is recorded, also one sent after closing.
  sent_.push_back(message);
  pending_.push_back(Pending{std::move(message), std::move(exchange)});
  // Close runs again to finish the new exchange at once, so nothing waits on a closed transport.
  if (closed_) Close();
}

void ScriptedWebTransport::Close() {
  closed_ = true;
  while (!pending_.empty()) Finish(WebOutcome{0, "The web transport was closed.", false});
}

ScriptedWebTransport::Pending& ScriptedWebTransport::Oldest() {
  if (pending_.empty()) throw std::logic_error("No web request is waiting for an answer.");
  return pending_.front();
}

void ScriptedWebTransport::Finish(WebOutcome outcome) {
  // Taken out of the list before Finish is called, so an exchange that leads to another Send does
  // not disturb this one.
  Pending next = std::move(Oldest());
  pending_.erase(pending_.begin());
  next.Exchange->Finish(std::move(outcome));
}

bool ScriptedWebTransport::RespondHead(std::int64_t code, std::optional<std::int64_t> contentLength,
                                       const WebHeaders& headers) {
  // A refusal ends the exchange at once, and false tells the caller to send nothing more for it:
  // the next answer would go to the exchange behind it.
  if (Oldest().Exchange->Head(code, contentLength, headers)) return true;
  Finish(WebOutcome{code, {}, false});
  return false;
}

bool ScriptedWebTransport::RespondChunk(std::string_view bytes) {
  if (Oldest().Exchange->Data(bytes)) return true;
  // Code 0 leaves the status from the head in place, as TakeIn takes over only a code other than
  // zero.
  Finish(WebOutcome{0, {}, false});
  return false;
}

void ScriptedWebTransport::End(std::int64_t code, std::string transportError) {
  Finish(WebOutcome{code, std::move(transportError), false});
}

void ScriptedWebTransport::Respond(WebResponse response) {
  // A failed exchange gets neither head nor body, only its outcome.
  if (!response.TransportError.empty() || response.DataProcessingFailed) {
    Finish(WebOutcome{response.ResponseCode, std::move(response.TransportError), response.DataProcessingFailed});
    return;
  }
  // The length given is the body's size, so an empty body is announced as 0 and no chunk follows.
  if (!RespondHead(response.ResponseCode, static_cast<std::int64_t>(response.Body.size()))) return;
  if (!response.Body.empty() && !RespondChunk(response.Body)) return;
  End(response.ResponseCode);
}

std::string_view HttpReasonPhrase(std::int64_t code) {
  switch (code) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return {};
  }
}

// Shared with the exchange, so an outcome that arrives after the request is gone finds somewhere
// to land.
struct WebRequest::State {
  mutable std::mutex Mutex;  // the fields below are written on the main thread, read anywhere
  bool Sent = false;
  bool Done = false;
  // Set when the request is destroyed. The exchange then refuses further data and drops the
  // outcome.
  bool Abandoned = false;
  WebRequestResult Result = WebRequestResult::InProgress;
  std::int64_t ResponseCode = 0;
  std::string Error;
};

// The request's side of one exchange: the body goes to the download handler as it comes, the
// outcome is taken in on the main thread.
class WebRequest::Exchange final : public WebExchange, public std::enable_shared_from_this<Exchange> {
 public:
  Exchange(std::shared_ptr<WebRequest::State> state, std::shared_ptr<DownloadHandler> download,
                  async::Executor& mainThread, std::function<void()> onCompleted)
      : state_(std::move(state)),
        download_(std::move(download)),
        mainThread_(mainThread),
        onCompleted_(std::move(onCompleted)) {}

  bool Head(std::int64_t code, std::optional<std::int64_t> contentLength, const WebHeaders& headers) override {
    {
      std::lock_guard lock(state_->Mutex);
      if (state_->Abandoned) return false;
      state_->ResponseCode = code;
    }
    // With no handler, or one disposed of, the body is accepted and dropped, so the exchange still
    // runs to its end and its status.
    if (!download_ || download_->IsDisposed()) return true;
    // Called with the lock released: a handler that asks the request for its state would otherwise
    // block on the same mutex.
    refused_ = !download_->ReceiveResponseHead(code, contentLength, headers);
    return !refused_;
  }

  bool Data(std::string_view bytes) override {
    {
      std::lock_guard lock(state_->Mutex);
      if (state_->Abandoned) return false;
    }
    if (!download_ || download_->IsDisposed()) return true;
    refused_ = !download_->ReceiveData(bytes);
    return !refused_;
  }

  void Finish(WebOutcome outcome) override {
    // The task holds a reference to the exchange, which the transport may let go of right after
    // this call.
    mainThread_.Post([self = shared_from_this(), outcome = std::move(outcome)]() mutable { self->TakeIn(outcome); });
  }

 private:
  void TakeIn(const WebOutcome& outcome) {
    WebRequestResult result;
    {
      std::lock_guard lock(state_->Mutex);
      // The callback is not run either for a request that is gone.
      if (state_->Abandoned) return;
      if (outcome.ResponseCode != 0) state_->ResponseCode = outcome.ResponseCode;
      // Looked at first, because a refusal reaches here without a transport error and might
      // otherwise pass for a success.
      if (refused_ || outcome.DataProcessingFailed) {
        state_->Result = WebRequestResult::DataProcessingError;
        state_->Error = outcome.TransportError.empty() || refused_ ? "Data processing error" : outcome.TransportError;
      } else if (!outcome.TransportError.empty()) {
        state_->Result = WebRequestResult::ConnectionError;
        state_->Error = outcome.TransportError;
      } else if (state_->ResponseCode >= 400) {
        state_->Result = WebRequestResult::ProtocolError;
        // A 404 gives "HTTP/1.1 404 Not Found"; a code without a known phrase, such as 418, gives
        // "HTTP/1.1 418".
        state_->Error = "HTTP/1.1 " + std::to_string(state_->ResponseCode);
        const std::string_view reason = HttpReasonPhrase(state_->ResponseCode);
        if (!reason.empty()) state_->Error.append(" ").append(reason);
      } else {
        state_->Result = WebRequestResult::Success;
      }
      // Copied while locked, as the handler below is called without the lock.
      result = state_->Result;
    }
    // The body has come whole for an answer of any status: the server's explanation is part of
    // an error's.
    if ((result == WebRequestResult::Success || result == WebRequestResult::ProtocolError) && download_ &&
        !download_->IsDisposed()) {
      download_->CompleteContent();
    }
    {
      // Done is set only after the content is complete, so a reader who sees IsDone finds the
      // whole body.
      std::lock_guard lock(state_->Mutex);
      state_->Done = true;
    }
    // Runs last and unlocked, so the callback may read the request or even destroy it.
    if (onCompleted_) onCompleted_();
  }

  std::shared_ptr<WebRequest::State> state_;
  std::shared_ptr<DownloadHandler> download_;
  // Held by reference: the executor must outlive the exchange.
  async::Executor& mainThread_;
  std::function<void()> onCompleted_;
  bool refused_ = false;  // main thread only, as Head, Data and TakeIn are
};

WebRequest::WebRequest(WebTransport& transport, async::Executor& mainThread, std::string url, std::string method)
    : transport_(&transport),
      mainThread_(&mainThread),
      url_(std::move(url)),
      method_(std::move(method)),
      state_(std::make_shared<State>()) {}

// Does not call the transport. A running exchange learns of it at its next Head or Data, which
// then return false.
WebRequest::~WebRequest() {
  std::lock_guard lock(state_->Mutex);
  state_->Abandoned = true;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (name.empty()) throw std::invalid_argument("A header needs a name.");
  // A line break would end the header and start another the caller never set.
  if (name.find_first_of("\r\n:") != std::string_view::npos || value.find_first_of("\r\n") != std::string_view::npos)
    throw std::invalid_argument("A header's name or value holds a line break or its name a colon.");
  // Setting a name again replaces its value.
  headers_.insert_or_assign(std::string(name), std::string(value));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
  const auto found = headers_.find(name);
  if (found == headers_.end()) return std::nullopt;
  return found->second;
}

void WebRequest::SendWebRequest(std::function<void()> onCompleted) {
  {
    std::lock_guard lock(state_->Mutex);
    // Holds after the request has ended too; another try needs a new WebRequest.
    if (state_->Sent) throw std::logic_error("A web request can be sent only once.");
    state_->Sent = true;
  }
  WebRequestMessage message{url_, method_, headers_, std::nullopt};
  // The body stays unset without an upload handler, which a transport can tell from an empty one.
  if (uploadHandler) message.Body = uploadHandler->Data();
  // The handler and the state travel with the exchange; the request itself may be gone by then.
  transport_->Send(std::move(message),
                   std::make_shared<Exchange>(state_, downloadHandler, *mainThread_, std::move(onCompleted)));
}

bool WebRequest::IsDone() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Done;
}

// May leave InProgress shortly before IsDone turns true, as the download is completed between the
// two.
WebRequestResult WebRequest::Result() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Result;
}

std::int64_t WebRequest::ResponseCode() const {
  std::lock_guard lock(state_->Mutex);
  return state_->ResponseCode;
}

std::string WebRequest::Error() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Error;
}

}  // namespace cairn::engine
