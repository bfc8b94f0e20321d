/*
 * Runs web exchanges over one curl multi handle without blocking. Send only queues a Transfer; the
 * next Poll sets up its easy handle, and each Poll then lets curl work, during which the static
 * callbacks pass the head and the body to the exchange. When curl reports an exchange done, Poll
 * turns the result into a WebOutcome, takes the transfer off the list and calls Finish. An empty
 * Easy marks a transfer that has not started. There are no locks, so all calls belong on one
 * thread.
 */
#include "engine/web/curl_web_transport.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/http/curl_setup.h"

namespace cairn::engine {
namespace {

// The engine's wording for the failures a player's connection has; curl's own for the rest.
std::string Describe(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return "Unable to complete SSL connection";
    default: {
      std::string text = curl_easy_strerror(code);
      // The detail is the transfer's error buffer, which stays empty when curl had nothing to add.
      if (detail != nullptr && *detail != '\0') text.append(": ").append(detail);
      return text;
    }
  }
}

}  // namespace

struct CurlWebTransport::Multi {
  Multi() {
    // Curl's global set-up has to come before the first handle is made.
    http::InitCurl();
    Handle = curl_multi_init();
    if (Handle == nullptr) throw std::runtime_error("The web transport could not start.");
  }
  // The easy handles must be off the multi handle by now; the transport's destructor sees to it by
  // calling Close first.
  ~Multi() { curl_multi_cleanup(Handle); }
  Multi(const Multi&) = delete;
  Multi& operator=(const Multi&) = delete;

  CURLM* Handle = nullptr;
};

// One exchange and all that curl needs for it. Curl keeps raw pointers to this object, so it must
// not move while its handle lives: it cannot be copied, and the list holds it by unique_ptr.
struct CurlWebTransport::Transfer {
  Transfer(WebRequestMessage message, std::shared_ptr<WebExchange> exchange)
      : Message(std::move(message)), Exchange(std::move(exchange)) {}
  ~Transfer() {
    // The handle goes before the header list, because curl uses the list without copying it.
    if (Easy != nullptr) curl_easy_cleanup(Easy);
    curl_slist_free_all(Headers);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // The head, once: the final response's status (an interim 1xx is passed over) and length.
  bool SendHead() {
    // Set before the delivery, so a receiver that refuses or throws is not given the head a second
    // time.
    HeadSent = true;
    long code = 0;
    curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &code);
    curl_off_t length = -1;
    curl_easy_getinfo(Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return Deliver([&] {
      // Curl reports -1 for an unknown length, which becomes nullopt; a length of 0 is passed on
      // as known.
      return Exchange->Head(code, length >= 0 ? std::optional<std::int64_t>(length) : std::nullopt, ResponseHeaders);
    });
  }

  // A receiver's refusal or failure stops the exchange; nothing may leave a curl callback.
  template <typename Call>
  bool Deliver(Call call) {
    // An exception must not pass through curl's C code, so it is kept as text for Outcome. A
    // refusal is recorded apart from a failure, because the two end differently.
    try {
      if (call()) return true;
      Refused = true;
    } catch (const std::exception& e) {
      ReceiverError = e.what();
    } catch (...) {
      ReceiverError = "unknown failure";
    }
    return false;
  }

  // Curl calls this once per header line, with text that has no closing zero. Returning a count
  // other than the one received makes curl break off the transfer.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    t.CollectHeader(line);
    // The empty line ends a block of headers, so the collected set is complete. A block with a
    // status under 200 is only interim, and the head waits for the next one.
    if (line == "\r\n" || line == "\n") {
      long code = 0;
      curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &code);
      if (code >= 200 && !t.HeadSent && !t.SendHead()) return 0;
    }
    return size * count;
  }

  // Each status line starts a response afresh (an interim 1xx, or one redirected from), so the
  // headers kept are the final response's.
  void CollectHeader(std::string_view line) {
    if (line.starts_with("HTTP/")) {
      ResponseHeaders.clear();
      return;
    }
    const std::size_t colon = line.find(':');
    // The status line is handled above; the empty last line and lines without a name end here.
    if (colon == std::string_view::npos || colon == 0) return;
    constexpr std::string_view kSpace = " \t\r\n";
    std::string_view value = line.substr(colon + 1);
    const std::size_t first = value.find_first_not_of(kSpace);
    // "Content-Type: text/plain\r\n" gives the value "text/plain"; a value of blanks only becomes
    // empty.
    value = first == std::string_view::npos ? std::string_view() : value.substr(first, value.find_last_not_of(kSpace) - first + 1);
    // When a name comes twice, the later value stands.
    ResponseHeaders.insert_or_assign(std::string(line.substr(0, colon)), std::string(value));
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    // The receiver must have the head before any data, so it is sent here if the header callback
    // has not done so.
    if (!t.HeadSent && !t.SendHead()) return 0;
    if (!t.Deliver([&] { return t.Exchange->Data(std::string_view(data, size * count)); })) return 0;
    return size * count;
  }

  WebOutcome Outcome(CURLcode result) const {
    long code = 0;
    curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &code);
    // The order matters: a stop by the receiver reaches curl as a write error, so the receiver's
    // own failure and refusal are looked at before curl's result. A refusal carries no text, since
    // the exchange that refused knows of it.
    if (!ReceiverError.empty()) return {code, "The download handler failed: " + ReceiverError, true};
    if (Refused || result == CURLE_OK) return {code, {}, false};
    return {code, Describe(result, ErrorText), false};
  }

  WebRequestMessage Message;
  std::shared_ptr<WebExchange> Exchange;
  CURL* Easy = nullptr;
  curl_slist* Headers = nullptr;
  WebHeaders ResponseHeaders;
  bool HeadSent = false;
  bool Refused = false;
  std::string ReceiverError;
  char ErrorText[CURL_ERROR_SIZE] = {};
};

CurlWebTransport::CurlWebTransport(http::ExchangeLimits limits)
    : limits_(limits), multi_(std::make_unique<Multi>()) {}

namespace {
constexpr std::string_view kClosed = "The web transport was closed.";
}  // namespace

CurlWebTransport::~CurlWebTransport() { Close(); }

void CurlWebTransport::Close() {
  // Set first, so a Send made from within a Finish below is answered at once and not queued.
  closed_ = true;
  // The list is moved away before any Finish runs, so code called from there cannot change the
  // list being walked. A second Close finds nothing to end.
  auto transfers = std::move(transfers_);
  transfers_.clear();
  for (auto& t : transfers) {
    if (t->Easy != nullptr) curl_multi_remove_handle(multi_->Handle, t->Easy);
    t->Exchange->Finish(WebOutcome{0, std::string(kClosed), false});
  }
}

void CurlWebTransport::Send(WebRequestMessage message, std::shared_ptr<WebExchange> exchange) {
  if (closed_) {
    exchange->Finish(WebOutcome{0, std::string(kClosed), false});
    return;
  }
  // The address is never put in the error: it may carry a query built from player input.
  if (!http::IsAllowedUrl(message.Url)) {
    exchange->Finish(WebOutcome{0, std::string(kRefusedAddress), false});
    return;
  }
  // Counted as running from here on, though curl hears of it only in Poll.
  transfers_.push_back(std::make_unique<Transfer>(std::move(message), std::move(exchange)));
}

// Sets up the easy handle and joins it to the multi handle. Throws on failure, and Poll then
// finishes the exchange with the error's text.
void CurlWebTransport::Start(Transfer& t) {
  t.Easy = curl_easy_init();
  if (t.Easy == nullptr) throw std::runtime_error("The web transport could not start an exchange.");
  CURL* easy = t.Easy;
  // The shared settings go first, so the exchange's own options below are the later word.
  http::ApplyExchangeSettings(easy, limits_);
  curl_easy_setopt(easy, CURLOPT_URL, t.Message.Url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.ErrorText);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);

  const std::string& method = t.Message.Method;
  const auto& body = t.Message.Body;
  if (method == "HEAD") {
    // Tells curl not to wait for a body that a HEAD answer never has.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (method == "POST" || body) {
    // The post fields alone would make it a POST, so a PUT with a body needs its name put over
    // that.
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Never a null body: curl would read one from stdin then.
    static const char kEmpty[] = "";
    // The size must be set before the copy: without it curl would measure the body as a C string
    // and cut it at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS,
                     body && !body->empty() ? reinterpret_cast<const char*>(body->data()) : kEmpty);
  } else if (method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  const auto addHeader = [&t](const std::string& line) {
    // The append returns null on failure and leaves the old list as it was, so the list is
    // replaced only on success and never lost.
    if (curl_slist* grown = curl_slist_append(t.Headers, line.c_str())) t.Headers = grown;
  };
  // Curl sends a header with an empty value only when it is written "Name;"; "Name:" would take
  // the header out, which is what the "Expect:" line below uses.
  for (const auto& [name, value] : t.Message.Headers) addHeader(value.empty() ? name + ";" : name + ": " + value);
  // No "Expect: 100-continue" pause before a body.
  addHeader("Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.Headers);
  if (curl_multi_add_handle(multi_->Handle, easy) != CURLM_OK)
    throw std::runtime_error("The web transport could not start an exchange.");
}

void CurlWebTransport::Poll() {
  for (std::size_t i = 0; i < transfers_.size();) {
    // Already started by an earlier poll.
    if (transfers_[i]->Easy != nullptr) {
      ++i;
      continue;
    }
    try {
      // An index is used because a Finish may lead to another Send, which can move the vector's
      // storage.
      Start(*transfers_[i]);
      ++i;
    } catch (const std::exception& e) {
      transfers_[i]->Exchange->Finish(WebOutcome{0, e.what(), false});
      // Erasing the transfer also frees a handle that was only partly set up.
      transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (transfers_.empty()) return;

  int running = 0;
  // Does what the sockets allow now and returns; the header and body callbacks run inside this
  // call.
  curl_multi_perform(multi_->Handle, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_->Handle, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* done = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
    // Worked out before the handle is removed, because curl's message is no longer valid after
    // that.
    const WebOutcome outcome = done->Outcome(message->data.result);
    curl_multi_remove_handle(multi_->Handle, done->Easy);
    // The transfer leaves the list before Finish, so RunningCount no longer counts it and a Send
    // from there meets a settled list. It is destroyed, with its handle, at the end of this round.
    std::unique_ptr<Transfer> ended;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->get() != done) continue;
      ended = std::move(*it);
      transfers_.erase(it);
      break;
    }
    ended->Exchange->Finish(outcome);
  }
}

}  // namespace cairn::engine
