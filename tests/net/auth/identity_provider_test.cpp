// The server-less identity providers and the shared token cache.

#include "net/auth/identity_provider.h"

#include <gtest/gtest.h>

#include "auth_test_kit.h"

namespace cairn::auth {
namespace {

using test::AuthKit;
using test::Done;

TEST(ProviderIdentityTest, NicknameComesFromThePreferencesAndEveryAssignmentIsAnnounced) {
  AuthKit kit;
  ProviderIdentity empty(kit.Services(), {});
  empty.Initialize();
  // Initialize announces the nickname even when none is stored, so listeners get an empty string
  // and not silence.
  EXPECT_EQ(kit.events.Nicknames, std::vector<std::string>{""});
  EXPECT_EQ(Done(empty.GetNickName()), "");

  kit.prefs.SetString("PlayerNickName", "Moss");
  ProviderIdentity stored(kit.Services(), {});
  // Cleared after construction and before Initialize, so that the list holds only what Initialize
  // announces.
  kit.events.Nicknames.clear();
  stored.Initialize();
  EXPECT_EQ(kit.events.Nicknames, std::vector<std::string>{"Moss"});
  EXPECT_TRUE(kit.Logged("update nickname Moss"));

  EXPECT_TRUE(Done(stored.SetNickName("")));
  // The fallback "x" tells a stored empty nickname from a missing key, which would return "x".
  EXPECT_EQ(kit.prefs.GetString("PlayerNickName", "x"), "");
  EXPECT_EQ(*stored.CachedNickName(), "");
}

TEST(ProviderIdentityTest, FixedAnswers) {
  AuthKit kit;
  AccountConfig config;
  config.DeviceUniqueIdentifier = "dev-1";
  ProviderIdentity provider(kit.Services(), config);
  EXPECT_EQ(Done(provider.GetUniqueNickNames("")), (std::vector<std::string>{"1", "2", "3"}));
  // The suggestions are the given name with 1, 2 and 3 appended, so an empty name leaves the bare
  // digits.
  EXPECT_EQ(Done(provider.GetUniqueNickNames("Ash")), (std::vector<std::string>{"Ash1", "Ash2", "Ash3"}));
  EXPECT_EQ(Done(provider.GetUID()), "dev-1");
  EXPECT_EQ(Done(provider.GetAbTestConfiguration()), nullptr);
  EXPECT_TRUE(Done(provider.SendAnalyticProviderUserId("k", "u")));

  EditorIdentity editor(kit.Services(), config);
  EXPECT_EQ(Done(editor.GetUID()), "editor_uid");
  // The editor's token is an empty string that is present, which is not the same as having no
  // token.
  EXPECT_EQ(Done(editor.GetToken()), std::optional<std::string>(""));
  EXPECT_TRUE(kit.Logged("Get token editor"));
  EXPECT_TRUE(Done(editor.SendAnalyticProviderUserId("firebase", "u7")));
  EXPECT_TRUE(kit.Logged("send analytic provider firebase user id u7"));
}

// Counts how often the base class really asks for a token, and can make that request fail on
// demand.
class CountingIdentity final : public ProviderIdentity {
 public:
  using ProviderIdentity::ProviderIdentity;
  async::Task<Nullable<std::string>> GetToken() override {
    ++calls;
    // The failure travels inside the returned task, as it would from an asynchronous request, and
    // is not thrown at the caller.
    if (fail) return async::FromException<Nullable<std::string>>(std::make_exception_ptr(std::runtime_error("down")));
    return ProviderIdentity::GetToken();
  }
  int calls = 0;
  bool fail = false;
};

TEST(IdentityProviderBaseTest, TheEmptyTokenIsCachedUntilDropped) {
  AuthKit kit;
  CountingIdentity provider(kit.Services(), {});
  EXPECT_EQ(Done(provider.GetServerToken()), std::optional<std::string>(""));
  EXPECT_EQ(Done(provider.GetServerToken()), std::optional<std::string>(""));
  // Two reads cost one request, so the cache tests whether a token is present and not whether it
  // is non-empty.
  EXPECT_EQ(provider.calls, 1);
  // The token has to be dropped before the failure is switched on; a cached one would answer the
  // next read without calling GetToken.
  provider.DropToken();
  EXPECT_FALSE(provider.CachedToken());
  provider.fail = true;
  const auto failed = provider.GetServerToken();
  EXPECT_TRUE(failed.IsFaulted());
  // A failed request leaves the cache empty, so neither the error nor the earlier token is kept.
  EXPECT_FALSE(provider.CachedToken());
}

TEST(IdentityProviderBaseTest, DisposeReleasesAClientEvenIfNoneWasUsed) {
  AuthKit kit;
  ProviderIdentity provider(kit.Services(), {});
  // No request precedes this call, and the client must still exist afterwards to report that it is
  // disposed.
  provider.Dispose();
  EXPECT_TRUE(provider.Http().IsDisposed());
}

TEST(AbTestConfigurationTest, DefinitionVersionIsTheSecondField) {
  const auto version = [](Nullable<std::string> definition) {
    return AbTestConfiguration{std::nullopt, std::move(definition)}.DefinitionVersion();
  };
  // The text is split at the dots: "defs.7.3" gives defs, 7 and 3, and the second field is the
  // version. A sign is accepted, and the third field may be missing.
  EXPECT_EQ(version("defs.7.3"), 7);
  EXPECT_EQ(version("a.-4"), -4);
  // In turn: no second field, an empty one, one that is not a number, one with a trailing letter,
  // and one too large for 32 bits.
  for (const char* bad : {"12", "defs..3", "defs.x.3", "defs.7x", "defs.99999999999"})
    EXPECT_THROW(version(bad), std::invalid_argument) << bad;
  EXPECT_THROW(version(std::nullopt), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::auth
