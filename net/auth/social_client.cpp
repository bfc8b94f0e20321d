/*
 * Turns the sign-in enumerations into text through switches written out by hand, so a new
 * enumerator needs its own case here; without one it falls through to the number, as a value cast
 * from 7 gives "7".
 */
#include "net/auth/social_client.h"

namespace cairn::auth {

std::string SocialTypeName(SocialType type) {
  switch (type) {
    case SocialType::None: return "None";
    case SocialType::GoogleMobile: return "GoogleMobile";
    case SocialType::FacebookMobile: return "FacebookMobile";
    case SocialType::AppleMobile: return "AppleMobile";
    case SocialType::AppleGameCenter: return "AppleGameCenter";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::string SocialAuthResultName(SocialAuthResult result) {
  switch (result) {
    case SocialAuthResult::Success: return "Success";
    case SocialAuthResult::Canceled: return "Canceled";
    case SocialAuthResult::Error: return "Error";
    case SocialAuthResult::GPPartialSuccess: return "GPPartialSuccess";
  }
  return std::to_string(static_cast<int32_t>(result));
}

}  // namespace cairn::auth
