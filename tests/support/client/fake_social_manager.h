#pragma once
// A social manager that signs nobody in anywhere: it answers as signed in (or not) with the
// identity it was given, and every sign-in it is asked for succeeds at once.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "net/auth/social_manager.h"

namespace cairn::testsupport {

class FakeSocialManager final : public auth::ISocialManager {
 public:
  explicit FakeSocialManager(std::shared_ptr<auth::IdentityProviderBase> identity = nullptr, bool signedIn = true)
      : signedIn(signedIn), identity_(std::move(identity)) {}

  std::vector<auth::SocialType> GetAvailableSocialTypes() override { return {}; }
  std::optional<auth::SocialType> GetCurrentSocialType() override { return std::nullopt; }
  async::Task<bool> Auth(auth::SocialType) override { return async::FromResult(true); }
  void ExitAll() override {}
  std::shared_ptr<auth::ISocialClient> GetCurrentClient() override { return nullptr; }
  bool IsAuthenticated() override { return signedIn; }
  std::shared_ptr<auth::IdentityProviderBase> Identity() override { return identity_; }

  bool signedIn;

 private:
  std::shared_ptr<auth::IdentityProviderBase> identity_;
};

}  // namespace cairn::testsupport
