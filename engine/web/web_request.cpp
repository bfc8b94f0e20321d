#include "engine/web/web_request.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/text/ascii.h"

namespace cairn::engine {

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
  data_.shrink_to_fit();
}

void ScriptedWebTransport::Send(WebRequestMessage message, std::function<void(WebResponse)> done) {
  sent_.push_back(message);
  pending_.push_back(Pending{std::move(message), std::move(done)});
}

void ScriptedWebTransport::Respond(WebResponse response) {
  if (pending_.empty()) throw std::logic_error("No web request is waiting for an answer.");
  Pending next = std::move(pending_.front());
  pending_.erase(pending_.begin());
  next.Done(std::move(response));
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

// Shared with the transport's callback, so an outcome that arrives after the request is gone
// finds somewhere to land.
struct WebRequest::State {
  mutable std::mutex Mutex;  // the fields below are written on the main thread, read anywhere
  bool Sent = false;
  bool Done = false;
  bool Abandoned = false;
  WebRequestResult Result = WebRequestResult::InProgress;
  std::int64_t ResponseCode = 0;
  std::string Error;
};

WebRequest::WebRequest(WebTransport& transport, async::Executor& mainThread, std::string url, std::string method)
    : transport_(&transport),
      mainThread_(&mainThread),
      url_(std::move(url)),
      method_(std::move(method)),
      state_(std::make_shared<State>()) {}

WebRequest::~WebRequest() {
  std::lock_guard lock(state_->Mutex);
  state_->Abandoned = true;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (name.empty()) throw std::invalid_argument("A header needs a name.");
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
    if (state_->Sent) throw std::logic_error("A web request can be sent only once.");
    state_->Sent = true;
  }
  WebRequestMessage message{url_, method_, headers_, std::nullopt};
  if (uploadHandler) message.Body = uploadHandler->Data();
  // The handler and the state travel with the exchange; the request itself may be gone by then.
  auto download = downloadHandler;
  auto state = state_;
  async::Executor* mainThread = mainThread_;
  transport_->Send(std::move(message), [state, download, mainThread, onCompleted = std::move(onCompleted)](
                                           WebResponse response) mutable {
    mainThread->Post([state, download, onCompleted = std::move(onCompleted), response = std::move(response)] {
      {
        std::lock_guard lock(state->Mutex);
        if (state->Abandoned) return;
        state->ResponseCode = response.ResponseCode;
        if (!response.TransportError.empty() && !response.DataProcessingFailed) {
          state->Result = WebRequestResult::ConnectionError;
          state->Error = response.TransportError;
        } else if (response.DataProcessingFailed) {
          state->Result = WebRequestResult::DataProcessingError;
          state->Error = response.TransportError.empty() ? "Data processing error" : response.TransportError;
        } else if (response.ResponseCode >= 400) {
          state->Result = WebRequestResult::ProtocolError;
          state->Error = "HTTP/1.1 " + std::to_string(response.ResponseCode);
          const std::string_view reason = HttpReasonPhrase(response.ResponseCode);
          if (!reason.empty()) state->Error.append(" ").append(reason);
        } else {
          state->Result = WebRequestResult::Success;
        }
        // The body is kept for error statuses too: the server's explanation is part of it.
        if (download && !download->IsDisposed() && state->Result != WebRequestResult::ConnectionError) {
          download->Receive(response.Body);
        }
        state->Done = true;
      }
      if (onCompleted) onCompleted();
    });
  });
}

bool WebRequest::IsDone() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Done;
}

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
