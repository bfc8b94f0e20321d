// The remote configuration without a remote service: a key answers with its bundled in-app
// default, "RemoteConfig/<key>" (without the file's last line end), and with nothing when none is
// bundled. A key is never a way to
// another document.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/boot/singleton_component.h"
#include "client/config/remote_config_manager.h"
#include "client/offers/external_offer_config.h"
#include "engine/resources/resources.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class RemoteConfigDefaultsTest : public engine::test::EngineTest {};

TEST_F(RemoteConfigDefaultsTest, AKeyAnswersWithItsBundledDocumentAndNothingElse) {
  app.Resources().AddText("RemoteConfig/external_offers", "{\"Offers\":[]}\r\n");
  app.Resources().AddText("Config", R"({"LOADMODE": 1})");
  app.Resources().AddText("RemoteConfig/sub/deeper", "deeper");
  const RemoteConfigManager& remote = SingletonComponents::Create<RemoteConfigManager>(world);
  struct Case {
    const char* key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"external_offers", R"({"Offers":[]})"},
      {"banner_config", std::nullopt},  // nothing bundled for it
      {"", std::nullopt},
      {"../Config", std::nullopt},
      {"sub/deeper", std::nullopt},
      {"external_offers.json", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::optional<RemoteConfigValue> value = remote.GetValue(c.key);
    EXPECT_EQ(value ? std::optional<std::string>(value->StringValue()) : std::nullopt, c.value);
  }
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(RemoteConfigDefaultsTest, WithNothingBundledTheExternalOffersLoaderFindsNoDocument) {
  RemoteConfigManager& remote = SingletonComponents::Create<RemoteConfigManager>(world);
  CapturingEngineLog log;
  const auto loaded = ExternalOfferConfigLoader::Load(&remote, log);
  ASSERT_TRUE(loaded.IsCompletedSuccessfully());
  EXPECT_EQ(loaded.Result(), nullptr);
}

}  // namespace
}  // namespace cairn
