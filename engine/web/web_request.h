#pragma once
// The engine's web request: one HTTP exchange that scene code creates, configures (address,
// method, headers, an upload body), sends once and reads when it has ended (response code,
// error description, downloaded text).
//
// The exchange itself is a WebTransport's business: the game's (CurlWebTransport, polled by the
// frame loop) or a test's. The body reaches the download handler as it arrives, on the main
// thread; whatever thread the transport finishes on, the request takes in the outcome on the
// main thread it was given and only then reports it (IsDone, the completion callbacks), as the
// engine does. The request may be destroyed before the exchange ends: the exchange is stopped
// at its next chunk and the late outcome is dropped.
//
// Handlers are shared: the caller or a helper attaches them and may keep a hand on them; the
// request disposes of none of them itself.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/executor.h"

namespace cairn::engine {

// The body sent with a request.
class UploadHandler {
 public:
  virtual ~UploadHandler() = default;
  virtual const std::vector<std::uint8_t>& Data() const = 0;
  void Dispose() { disposed_ = true; }
  bool IsDisposed() const { return disposed_; }

 private:
  bool disposed_ = false;
};

// A body of bytes given up front.
class UploadHandlerRaw final : public UploadHandler {
 public:
  explicit UploadHandlerRaw(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  const std::vector<std::uint8_t>& Data() const override { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// Header names compare without regard to ASCII letter case, as HTTP has it.
struct HeaderNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
using WebHeaders = std::map<std::string, std::string, HeaderNameLess>;

// Where the response body goes, as it arrives: first the response's status and the length it
// announces, then each chunk of the body, then the end of the body. Called on the main thread.
// A handler refuses a body by answering false: the exchange stops there and ends with a
// data-processing error (a resumable download refuses an answer that does not continue its
// file).
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  // Before any byte of the body; contentLength is none when the response announces none.
  virtual bool ReceiveResponse(std::int64_t code, std::optional<std::int64_t> contentLength);
  // The same with the response's headers (a resumed download reads Content-Range); by default
  // ReceiveResponse, for the handlers that read no header.
  virtual bool ReceiveResponseHead(std::int64_t code, std::optional<std::int64_t> contentLength,
                                   const WebHeaders& headers);
  virtual bool ReceiveData(std::string_view bytes) = 0;
  // Once the whole body has come, for an answer of any status. Not called for an exchange that
  // broke off or whose body was refused.
  virtual void CompleteContent() {}
  // The body received so far as text. Throws std::logic_error once disposed of.
  virtual std::string Text() const = 0;
  virtual void Dispose() { disposed_ = true; }
  bool IsDisposed() const { return disposed_; }

 private:
  bool disposed_ = false;
};

// Keeps the whole body in memory.
class DownloadHandlerBuffer final : public DownloadHandler {
 public:
  bool ReceiveData(std::string_view bytes) override {
    data_.append(bytes);
    return true;
  }
  std::string Text() const override;
  void Dispose() override;

 private:
  std::string data_;
};

enum class WebRequestResult : std::uint8_t {
  InProgress,
  Success,
  ConnectionError,      // no answer: the address could not be reached, or the exchange broke off
  ProtocolError,        // an answer with an HTTP error status (400 and above)
  DataProcessingError,  // an answer the download handler could not take
};

// What a transport is asked to send: a snapshot taken when the request is sent.
struct WebRequestMessage {
  std::string Url;
  std::string Method;
  WebHeaders Headers;
  std::optional<std::vector<std::uint8_t>> Body;  // none without an upload handler
};

// How an exchange ended, as a transport reports it. TransportError describes a failure of the
// exchange itself (no connection, a time-out, a refused address; empty for an answer the server
// gave, whatever its status). DataProcessingFailed: the body could not be taken.
struct WebOutcome {
  std::int64_t ResponseCode = 0;  // 0 when no answer came
  std::string TransportError;
  bool DataProcessingFailed = false;
};

// One exchange as its transport drives it: Head (with the final response's headers) at most
// once, before any Data; Data for each
// chunk of the body as it arrives; Finish exactly once. Head and Data run on the main thread
// (during the transport's poll, or a test's script) and answer false when the receiver refuses
// the body, whereupon the transport stops the exchange and finishes it. Finish may come from any
// thread, possibly before Send returns.
class WebExchange {
 public:
  virtual ~WebExchange() = default;
  virtual bool Head(std::int64_t code, std::optional<std::int64_t> contentLength, const WebHeaders& headers) = 0;
  virtual bool Data(std::string_view bytes) = 0;
  virtual void Finish(WebOutcome outcome) = 0;
};

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  // Starts one exchange. Main thread.
  virtual void Send(WebRequestMessage message, std::shared_ptr<WebExchange> exchange) = 0;
  // Moves the exchanges on without waiting; the frame loop calls it once per frame, before the
  // main-thread posts. Main thread.
  virtual void Poll() {}
  // Ends every exchange still running as broken off, and refuses those sent later: a world that
  // goes closes it while its frame loop still runs what the ends post. Main thread.
  virtual void Close() {}
};

// A whole answer, as a test scripts it: the status and body of an answer the server gave, or a
// failure of the exchange (TransportError), or a body that could not be taken.
struct WebResponse {
  std::int64_t ResponseCode = 0;
  std::string Body;
  std::string TransportError;
  bool DataProcessingFailed = false;
};

// A transport that sends nothing: it records each message and answers when the test says so,
// whole or streamed, to the oldest exchange still waiting.
class ScriptedWebTransport final : public WebTransport {
 public:
  struct Pending {
    WebRequestMessage Message;
    std::shared_ptr<WebExchange> Exchange;
  };

  void Send(WebRequestMessage message, std::shared_ptr<WebExchange> exchange) override;

  // Every message sent, in order, answered or not.
  const std::vector<WebRequestMessage>& Sent() const { return sent_; }
  std::size_t PendingCount() const { return pending_.size(); }
  // Answers the oldest unanswered exchange whole: the head announcing the body's length, the
  // body in one chunk, the end (or, for a failure, only the end). Throws std::logic_error when
  // none is waiting.
  void Respond(WebResponse response);
  void Respond(std::int64_t code, std::string body) { Respond(WebResponse{code, std::move(body), {}, false}); }
  // Streams to the oldest unanswered exchange; each answers whether the receiver took it (a
  // refusal ends the exchange). End finishes it: complete, or broken off with transportError.
  bool RespondHead(std::int64_t code, std::optional<std::int64_t> contentLength, const WebHeaders& headers = {});
  bool RespondChunk(std::string_view bytes);
  void End(std::int64_t code, std::string transportError = {});
  // Ends what is still waiting as the real transport does when it closes; later messages are
  // recorded and end the same way at once.
  void Close() override;

 private:
  Pending& Oldest();
  // Ends the oldest exchange with outcome.
  void Finish(WebOutcome outcome);

  std::vector<WebRequestMessage> sent_;
  std::vector<Pending> pending_;
  bool closed_ = false;
};

class WebRequest {
 public:
  // mainThread is where the outcome is taken in and the completion callbacks run.
  WebRequest(WebTransport& transport, async::Executor& mainThread, std::string url, std::string method = "GET");
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return url_; }
  const std::string& Method() const { return method_; }
  void SetMethod(std::string method) { method_ = std::move(method); }
  // Throws std::invalid_argument for an empty name, a colon in the name, or a line break in
  // either.
  void SetRequestHeader(std::string_view name, std::string_view value);
  std::optional<std::string> GetRequestHeader(std::string_view name) const;

  std::shared_ptr<UploadHandler> uploadHandler;
  std::shared_ptr<DownloadHandler> downloadHandler;

  // Sends the request; a second call throws std::logic_error. onCompleted, when given, runs on
  // the main thread once the outcome is in.
  void SendWebRequest(std::function<void()> onCompleted = {});

  bool IsDone() const;
  WebRequestResult Result() const;
  std::int64_t ResponseCode() const;
  // The error description of a request that ended badly ("Cannot connect to destination host",
  // "HTTP/1.1 404 Not Found"), empty otherwise and while it runs.
  std::string Error() const;

 private:
  struct State;
  class Exchange;
  WebTransport* transport_;
  async::Executor* mainThread_;
  std::string url_;
  std::string method_;
  WebHeaders headers_;
  std::shared_ptr<State> state_;
};

// The status line's reason for an HTTP status ("Not Found"), empty for one it does not know.
std::string_view HttpReasonPhrase(std::int64_t code);

}  // namespace cairn::engine
