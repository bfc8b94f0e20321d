/*
 * Wraps the completion callback of an engine web request in a coroutine that yields the response
 * text. The overload with content attaches the upload and the JSON header, then awaits the plain
 * overload, which sends. Both hold a failure back until the handler they made is disposed of, then
 * rethrow it.
 */
#include "framework/services/web_request_extensions.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace cairn::WebRequestExtensions {

async::Task<std::string> AsTask(engine::WebRequest& request) {
  std::shared_ptr<engine::DownloadHandler> created;
  if (!request.downloadHandler) {
    created = std::make_shared<engine::DownloadHandlerBuffer>();
    request.downloadHandler = created;
  }
  async::TaskCompletionSource<std::string> ended;
  std::exception_ptr sendFailure;
  try {
    // The callback holds its own copy of ended and of the handler pointer, but the request by
    // reference, so the request must still exist when it runs.
    request.SendWebRequest([&request, ended, download = request.downloadHandler] {
      try {
        // Read even for a failed request, because the exception's message carries the text after
        // the error.
        const std::string text = download->Text();
        const std::string error = request.Error();
        if (!error.empty()) {
          ended.TrySetException(std::make_exception_ptr(WebRequestException(error + "\n" + text, request.ResponseCode())));
        } else {
          ended.TrySetResult(text);
        }
      } catch (...) {
        ended.TrySetException(std::current_exception());
      }
    });
  } catch (...) {
    sendFailure = std::current_exception();
  }
  if (sendFailure) ended.TrySetException(sendFailure);

  std::string text;
  std::exception_ptr failure;
  try {
    text = co_await ended.GetTask();
  } catch (...) {
    failure = std::current_exception();
  }
  if (created) created->Dispose();
  if (failure) std::rethrow_exception(failure);
  co_return text;
}

async::Task<std::string> AsTask(engine::WebRequest& request, std::optional<std::string> content) {
  std::shared_ptr<engine::UploadHandler> created;
  if (content) {
    // Refused before anything is attached or the header is set, so the request stays as it was.
    if (request.uploadHandler) throw std::runtime_error("uploadHandler can't has value");
    created = std::make_shared<engine::UploadHandlerRaw>(std::vector<std::uint8_t>(content->begin(), content->end()));
    request.uploadHandler = created;
  }
  request.SetRequestHeader("Content-Type", "application/json");

  std::string text;
  std::exception_ptr failure;
  try {
    text = co_await AsTask(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (created) created->Dispose();
  if (failure) std::rethrow_exception(failure);
  co_return text;
}

}  // namespace cairn::WebRequestExtensions
