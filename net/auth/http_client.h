#pragma once
// The client's HTTP exchanges with the account service, over libcurl. One exchange at a time per
// client, blocking the calling thread until the reply or the time-out; every exchange has a
// time-out (DefaultTimeout unless set) besides the settings all exchanges share
// (platform/http/curl_setup.h). Only the addresses of platform/http/http_address.h are sent
// to: the bearer token and the secrets never cross a network in the clear.

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cairn::auth {

// A failure of the exchange itself: no connection, a time-out, a refused address.
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HttpReply {
  long Status = 0;
  std::string Reason;  // the reason phrase of the status line
  std::string Body;
  bool IsSuccess() const { return Status >= 200 && Status <= 299; }
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
 public:
  static constexpr std::chrono::seconds DefaultTimeout{30};

  HttpClient() = default;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  std::chrono::milliseconds Timeout() const { return timeout_; }
  // Bearer credentials sent with every later exchange; empty sends none.
  void SetBearer(std::string token) { bearer_ = std::move(token); }
  const std::string& Bearer() const { return bearer_; }

  HttpReply Get(std::string_view url) const;
  // body may be empty; contentType empty sends none.
  HttpReply Post(std::string_view url, std::string_view body, std::string_view contentType) const;
  HttpReply PostForm(std::string_view url, const FormFields& fields) const;

  bool IsDisposed() const { return disposed_; }
  void Dispose() { disposed_ = true; }

 private:
  HttpReply Send(std::string_view method, std::string_view url, std::string_view body,
                 std::string_view contentType) const;

  std::chrono::milliseconds timeout_ = DefaultTimeout;
  std::string bearer_;
  bool disposed_ = false;
};

// Percent-encodes every byte outside the unreserved set (letters, digits, "-._~").
std::string PercentEncode(std::string_view text);
// application/x-www-form-urlencoded, fields in the given order.
std::string FormEncode(const FormFields& fields);
// The status's name as the service's logs spell it ("OK", "NoContent", "InternalServerError"),
// or its number for an uncommon one.
std::string StatusName(long status);

}  // namespace cairn::auth
