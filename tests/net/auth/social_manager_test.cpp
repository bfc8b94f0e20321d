// The sign-in managers with a scripted games platform.

#include "net/auth/social_manager.h"

#include <gtest/gtest.h>

#include "auth_test_kit.h"
#include "platform/sdk/fake_games_platform.h"
#include "support/net/account_service_double.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn::auth {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;
using sdk::SignInStatus;
using test::AccountServiceDouble;
using test::AuthKit;
using test::Done;

// The games platform's fake, answering within each call: silent sign-in fails, the interactive
// one and the server-side code succeed, unless a test scripts otherwise.
std::shared_ptr<sdk::FakeGamesPlatform> MakePlatform(sdk::AnswerScheduler& answers) {
  // The cloud gets a clock that returns the same default time on every call, so nothing here
  // depends on the real time.
  auto cloud = std::make_shared<sdk::FakeGamesCloud>([] { return sdk::PlatformTime{}; });
  auto platform = std::make_shared<sdk::FakeGamesPlatform>(cloud, answers, test::FailTheTest());
  // With silent sign-in failing by default, a sign-in has to go on to the interactive step unless
  // a test scripts the silent one to succeed.
  platform->Script(GamesCall::SilentSignIn, FakeAnswer::Failure(SignInStatus::InternalError));
  platform->Script(GamesCall::InteractiveSignIn, FakeAnswer::Success());
  platform->Script(GamesCall::RequestServerSideAccess, FakeAnswer::Success());
  return platform;
}

// A sign-in answered with status.
FakeAnswer SignInAnswer(SignInStatus status) {
  return status == SignInStatus::Success ? FakeAnswer::Success() : FakeAnswer::Failure(status);
}

// Writes each sign-in event as a short word in order of arrival, so that a test compares the whole
// sequence and notices an extra event as well as a missing one.
struct SignInEvents final : IClientEventBridge {
  std::vector<std::string> seen;
  void Deliver(const Delivery& delivery) override {
    // The handlers and the listener live only for this call, so PushOn has to run the matching
    // handler before it returns.
    EventManager handlers;
    struct Listener {
      SignInEvents* self;
      void Auth(const SocialAuthEvent&) { self->seen.push_back("auth"); }
      void Fail(const SocialAuthFailEvent&) { self->seen.push_back("fail"); }
      void Cancel(const SocialAuthCanceledEvent&) { self->seen.push_back("cancel"); }
      void Partial(const SocialAuthPartialEvent&) { self->seen.push_back("partial"); }
      void Out(const SocialSignOutEvent&) { self->seen.push_back("out"); }
      const Lifetime& GetLifetime() const { return lifetime; }
      Lifetime lifetime;
    } listener{this, {}};
    handlers.SubscribeTo(BindEventHandler<&Listener::Auth>(&listener));
    handlers.SubscribeTo(BindEventHandler<&Listener::Fail>(&listener));
    handlers.SubscribeTo(BindEventHandler<&Listener::Cancel>(&listener));
    handlers.SubscribeTo(BindEventHandler<&Listener::Partial>(&listener));
    handlers.SubscribeTo(BindEventHandler<&Listener::Out>(&listener));
    delivery.PushOn(handlers);
  }
};

// Joins the shared kit's log and preferences with this file's own event recorder. The answers are
// declared before the platform because the platform is built from them and must be destroyed
// first.
struct Kit {
  AuthKit base;
  SignInEvents events;
  sdk::ImmediateAnswers answers;
  std::shared_ptr<sdk::FakeGamesPlatform> platform = MakePlatform(answers);
  // The sign-in recorder takes the place of the shared kit's recorder, so base.events sees nothing
  // in these tests.
  IdentityServices Services() { return {&events, &base.log, &base.prefs}; }
  std::function<std::shared_ptr<sdk::IGamesPlatform>()> Platform() {
    // The factory hands out the same platform each time, so the scripts set and the calls counted
    // by a test belong to the one the manager uses.
    return [p = platform] { return p; };
  }
};

TEST(ProviderSocialManagerTest, SignInThroughTheGamesPlatform) {
  struct Case {
    SignInStatus silent, interactive;
    bool result;
    const char* event;
  };
  // In the first case the interactive step is scripted to fail, so the sign-in can succeed only if
  // a silent success is enough by itself.
  for (const Case c : {Case{SignInStatus::Success, SignInStatus::InternalError, true, "auth"},
                       Case{SignInStatus::InternalError, SignInStatus::Success, true, "auth"},
                       // An interactive step the player cancels is a failure for this client.
                       Case{SignInStatus::InternalError, SignInStatus::Canceled, false, "fail"}}) {
    Kit kit;
    kit.platform->Script(GamesCall::SilentSignIn, SignInAnswer(c.silent));
    kit.platform->Script(GamesCall::InteractiveSignIn, SignInAnswer(c.interactive));
    ProviderSocialManager manager(kit.Services(), {}, RuntimePlatform::Android, kit.Platform());
    EXPECT_EQ(Done(manager.Auth(SocialType::GoogleMobile)), c.result);
    EXPECT_EQ(kit.events.seen, std::vector<std::string>{c.event});
    EXPECT_EQ(manager.IsAuthenticated(), c.result);
    // GoogleMobile is saved as 1. The fallback of -1 shows that a failed sign-in saves nothing.
    EXPECT_EQ(kit.base.prefs.GetInt("saved_auth_type", -1), c.result ? 1 : -1);
  }
}

TEST(ProviderSocialManagerTest, TypesAndUnsupportedSignIn) {
  Kit kit;
  ProviderSocialManager ios(kit.Services(), {}, RuntimePlatform::IPhone, kit.Platform());
  // The list of available types is empty on this platform, yet the sign-in on the next line
  // succeeds, so the list does not act as a gate.
  EXPECT_TRUE(ios.GetAvailableSocialTypes().empty());
  EXPECT_TRUE(Done(ios.Auth(SocialType::GoogleMobile)));
  // Removes the event of the successful sign-in, so that the check below sees only what the
  // unsupported type causes.
  kit.events.seen.clear();
  // An unsupported type gives false and a log line but no fail event; a listener that waits for an
  // event would not hear of it.
  EXPECT_FALSE(Done(ios.Auth(SocialType::FacebookMobile)));
  EXPECT_TRUE(kit.events.seen.empty());
  EXPECT_TRUE(kit.base.Logged("[ProviderSocialManager] Unsupported social type: FacebookMobile"));
}

TEST(ProviderSocialManagerTest, SignOutSignsOutOfThePlatformAndForgetsTheType) {
  Kit kit;
  ProviderSocialManager manager(kit.Services(), {}, RuntimePlatform::Android, kit.Platform());
  EXPECT_TRUE(Done(manager.Auth(SocialType::GoogleMobile)));
  // One call has to do four things: sign the platform out, announce it, let go of the current
  // client and remove the saved type.
  manager.ExitAll();
  EXPECT_EQ(kit.platform->CallCount("SignOut"), 1u);
  EXPECT_EQ(kit.events.seen, (std::vector<std::string>{"auth", "out"}));
  EXPECT_FALSE(manager.GetCurrentClient());
  EXPECT_FALSE(kit.base.prefs.HasKey("saved_auth_type"));
}

TEST(SavedAuthTypeTest, OnlyTypesTheManagerCanUseHereAreTaken) {
  struct Case {
    int32_t stored;
    RuntimePlatform platform;
    std::optional<SocialType> provider, network;
  };
  // The two managers differ on the same stored number. On Android, 0 is the device sign-in for
  // SocialsManager and nothing for ProviderSocialManager; in the Linux editor, 1 is taken by
  // ProviderSocialManager alone. Numbers that a manager cannot use read as no type at all.
  for (const Case c : {Case{1, RuntimePlatform::Android, SocialType::GoogleMobile, SocialType::GoogleMobile},
                       Case{0, RuntimePlatform::Android, std::nullopt, SocialType::None},
                       Case{7, RuntimePlatform::Android, std::nullopt, std::nullopt},
                       Case{-5, RuntimePlatform::Android, std::nullopt, std::nullopt},
                       Case{2, RuntimePlatform::Android, std::nullopt, std::nullopt},
                       Case{1, RuntimePlatform::EditorLinux, SocialType::GoogleMobile, std::nullopt},
                       Case{3, RuntimePlatform::IPhone, std::nullopt, std::nullopt}}) {
    Kit kit;
    kit.base.prefs.SetInt("saved_auth_type", c.stored);
    // Both managers read the same preferences, so any difference between the results comes from
    // their own rules.
    ProviderSocialManager provider(kit.Services(), {}, c.platform, kit.Platform());
    SocialsManager network(kit.Services(), {}, c.platform, kit.Platform());
    EXPECT_EQ(provider.GetCurrentSocialType(), c.provider) << c.stored;
    EXPECT_EQ(network.GetCurrentSocialType(), c.network) << c.stored;
  }
  // A saved type the factory cannot make no longer breaks the next sign-in.
  Kit kit;
  kit.base.prefs.SetInt("saved_auth_type", 2);
  SocialsManager network(kit.Services(), {}, RuntimePlatform::Android, kit.Platform());
  // The configuration is empty, so this sign-in succeeds without the address of an account
  // service.
  EXPECT_TRUE(Done(network.Auth(SocialType::None)));
}

TEST(SocialsManagerTest, DeviceSignInMakesTheDeviceIdentity) {
  AccountServiceDouble service;
  Kit kit;
  SocialsManager manager(kit.Services(), service.Config(), RuntimePlatform::Android, kit.Platform());
  // There is no identity until a sign-in has succeeded, so callers have to check for null.
  EXPECT_FALSE(manager.Identity());
  EXPECT_TRUE(Done(manager.Auth(SocialType::None)));
  EXPECT_TRUE(std::dynamic_pointer_cast<ByDeviceIdentityProvider>(manager.Identity()));
  // The device sign-in is saved as 0, so the fallback must be another number to tell it from a
  // missing key.
  EXPECT_EQ(kit.base.prefs.GetInt("saved_auth_type", -1), 0);
  EXPECT_EQ(kit.events.seen, std::vector<std::string>{"auth"});
  EXPECT_EQ(Done(manager.Identity()->GetServerToken()), std::optional<std::string>("device-token-1"));

  manager.ExitAll();
  // ExitAll does not return the manager to its first state: another device sign-in on the same
  // manager gives false and logs that the current one must be disconnected first.
  EXPECT_FALSE(Done(manager.Auth(SocialType::None)));
  EXPECT_TRUE(kit.base.Logged("disconnect from current social before auth "));
}

TEST(SocialsManagerTest, GamesPlatformSignIn) {
  AccountServiceDouble service;
  Kit kit;
  // The player signs in but cancels what else was asked.
  FakeAnswer canceled = FakeAnswer::Failure(SignInStatus::Canceled);
  // The answer carries a Canceled status while the player still ends up signed in. The manager
  // reports this as partial: the result is false and no identity is made.
  canceled.SignedInAnyway = true;
  kit.platform->Script(GamesCall::InteractiveSignIn, canceled);
  SocialsManager manager(kit.Services(), service.Config(), RuntimePlatform::Android, kit.Platform());
  EXPECT_FALSE(Done(manager.Auth(SocialType::GoogleMobile)));
  EXPECT_EQ(kit.events.seen, std::vector<std::string>{"partial"});
  EXPECT_FALSE(manager.Identity());

  // Undoes the signed-in state left by the partial attempt, so the second attempt starts from a
  // signed-out player and meets the new script.
  kit.platform->SetSignedIn(false);
  kit.platform->Script(GamesCall::InteractiveSignIn, FakeAnswer::Success());
  EXPECT_TRUE(Done(manager.Auth(SocialType::GoogleMobile)));
  EXPECT_TRUE(std::dynamic_pointer_cast<BySocialNetwork>(manager.Identity()));
  EXPECT_EQ(Done(manager.Identity()->GetServerToken()), std::optional<std::string>("social-token-1"));
  // The server receives the code obtained from the games platform. Indexing the first request
  // relies on GetServerToken having run just above, since that call sends it.
  EXPECT_EQ(service.RequestsTo("/account/ExternalSigIn")[0].FormValue("token"), "server-code");

  // Signing out signs out of the platform instead of starting another sign-in.
  const std::size_t interactiveBefore = kit.platform->CallCount("InteractiveSignIn");
  manager.ExitAll();
  EXPECT_EQ(kit.platform->CallCount("SignOut"), 1u);
  EXPECT_EQ(kit.platform->CallCount("InteractiveSignIn"), interactiveBefore);
  EXPECT_FALSE(kit.base.prefs.HasKey("saved_auth_type"));
}

TEST(SocialsManagerTest, TypesAndFactoryRefusals) {
  Kit kit;
  SocialsManager android(kit.Services(), {}, RuntimePlatform::Android, kit.Platform());
  // This manager throws out of Auth for a type it cannot make, where ProviderSocialManager returns
  // false and logs.
  EXPECT_THROW((void)android.Auth(SocialType::FacebookMobile), std::logic_error);
  SocialsManager other(kit.Services(), {}, RuntimePlatform::Other, kit.Platform());
  EXPECT_TRUE(other.GetAvailableSocialTypes().empty());
  EXPECT_TRUE(kit.base.Logged("No any auth platform for Other"));
  // On a platform without any sign-in types even the device sign-in gives false, with no
  // exception.
  EXPECT_FALSE(Done(other.Auth(SocialType::None)));

  // With the games platform saved, a device sign-in first signs the platform out.
  Kit saved;
  saved.platform->SetSignedIn(true);
  // The saved type and the signed-in state are set before the manager is built, as if left over
  // from an earlier run.
  saved.base.prefs.SetInt("saved_auth_type", 1);
  SocialsManager manager(saved.Services(), {}, RuntimePlatform::Android, saved.Platform());
  EXPECT_TRUE(Done(manager.Auth(SocialType::None)));
  EXPECT_EQ(saved.platform->CallCount("SignOut"), 1u);
}

}  // namespace
}  // namespace cairn::auth
