#pragma once
// Awaiting an engine web request as a task of its response text.
//
// The request stays the caller's: it must outlive the task, and AsTask changes it only as said
// below. Failures are carried by the returned task, never thrown by AsTask itself.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/async/task.h"
#include "engine/web/web_request.h"

namespace cairn {

// A request that ended badly: the message is the error description, a line break, then the
// downloaded text; Code is the response code (0 when no answer came).
class WebRequestException : public std::runtime_error {
 public:
  WebRequestException(const std::string& message, std::int64_t code) : std::runtime_error(message), code_(code) {}
  std::int64_t Code() const noexcept { return code_; }

 private:
  std::int64_t code_;
};

namespace WebRequestExtensions {

// Sends the request and completes with the response body. Without a download handler it attaches
// a buffering one and disposes of that one when the task ends; a handler the caller attached is
// left alone.
async::Task<std::string> AsTask(engine::WebRequest& request);

// The same with a JSON body: content, when given, becomes a raw UTF-8 upload (an empty text an
// empty body) that is disposed of when the task ends; a request that already has an upload
// handler fails with "uploadHandler can't has value" and sends nothing. "Content-Type" is set to
// "application/json" whether or not content is given.
async::Task<std::string> AsTask(engine::WebRequest& request, std::optional<std::string> content);

}  // namespace WebRequestExtensions
}  // namespace cairn
