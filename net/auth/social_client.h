#pragma once
// The sign-in vocabulary: the social networks, a sign-in's outcome and one network's account
// client.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/async/task.h"

namespace cairn::auth {

enum class SocialType : int32_t { None = 0, GoogleMobile = 1, FacebookMobile = 2, AppleMobile = 3, AppleGameCenter = 4 };

// The enumeration's name (sent as text to the account service), or the number for another value.
std::string SocialTypeName(SocialType type);

enum class SocialAuthResult : int32_t { Success = 0, Canceled = 1, Error = 2, GPPartialSuccess = 3 };

std::string SocialAuthResultName(SocialAuthResult result);

class ISocialClient {
 public:
  virtual ~ISocialClient() = default;
  virtual bool IsConnected() = 0;
  // Starts a sign-in; callback is called once with the outcome.
  virtual void Auth(std::function<void(SocialAuthResult)> callback) = 0;
  virtual void Disconnect() = 0;
  virtual std::string GetUserName() = 0;
  // The credential the account service exchanges for a server token.
  virtual async::Task<std::string> GetToken() = 0;
  virtual SocialType SocialNetworkName() const = 0;
  // Renews the sign-in in the background where the client can.
  virtual void Refresh() = 0;
  // The client's kind, for the log (never its credential).
  virtual std::string_view ClientName() const = 0;
};

}  // namespace cairn::auth
