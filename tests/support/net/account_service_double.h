#pragma once
// The account service the sign-in tests talk to: an HTTP server on 127.0.0.1 and a free port,
// serving the authorisation server's and the identity service's endpoints with a configurable
// status, body and delay each, and recording every request (query and form values decoded).
// Its secrets are throw-away values of its own.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/auth/account_config.h"

namespace cairn::test {

class AccountServiceDouble {
 public:
  struct Reply {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json";
    std::chrono::milliseconds Delay{0};
  };
  struct Request {
    std::string Method;
    std::string Path;
    std::multimap<std::string, std::string> Query;
    std::multimap<std::string, std::string> Form;
    std::string Body;
    std::string Authorization;
    std::string ContentType;
    // The first value of a key, or empty.
    std::string QueryValue(std::string_view key) const;
    std::string FormValue(std::string_view key) const;
  };

  static constexpr std::string_view ClientSecret = "throwaway-device-secret";
  static constexpr std::string_view MobileClientSecret = "throwaway-mobile-secret";
  static constexpr std::string_view IntrospectionSecret = "throwaway-api-secret";
  static constexpr std::string_view DeviceId = "device-0123456789";

  AccountServiceDouble();
  ~AccountServiceDouble();
  AccountServiceDouble(const AccountServiceDouble&) = delete;
  AccountServiceDouble& operator=(const AccountServiceDouble&) = delete;

  std::string BaseUrl() const;
  // The reply for a path (without query), replacing the default one.
  void SetReply(const std::string& path, Reply reply);
  std::vector<Request> Requests() const;
  std::vector<Request> RequestsTo(std::string_view path) const;
  // Settings that point both services at this double, with its throw-away secrets.
  auth::AccountConfig Config() const;

 private:
  struct Server;
  std::unique_ptr<Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<Request> requests_;
};

}  // namespace cairn::test
