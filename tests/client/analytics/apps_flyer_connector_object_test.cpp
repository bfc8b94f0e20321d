// The attribution connector object: the purchase connector's three steps, in order, once the
// object starts, over the attribution SDK's fake in an Android world.

#include "client/analytics/apps_flyer_connector_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "platform/sdk/fake_service_sdks.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn {
namespace {

// Runs the connector object in a small engine world and checks which SDK steps it takes and what
// it logs. A test scripts a fake SDK, puts it in the world's service slot, and only then calls
// Start, which creates the object and steps frames so that it can act. Results are read from the
// fake's recorded calls and from the engine log. GoogleTest builds a new fixture for each test, so
// worlds and logs are not shared between them.
class AppsFlyerConnectorTest : public ::testing::Test {
 protected:
  void TearDown() override { engine.world.DestroyAllObjects(); }
  void Start() {
    engine.world.CreateObject("AppsFlyerConnector").AddComponent<AppsFlyerConnectorObject>();
    engine.driver.StepFrames(2);
  }
  std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const auto& line : engine.log->Lines())
      if (line.Channel == EngineLogChannel::Warning) out.push_back(line.Text);
    return out;
  }

  engine::test::EngineHarness engine{[](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::Android; }};
};

TEST_F(AppsFlyerConnectorTest, StartingSetsUpBuildsAndObservesTheGoogleStoreOnce) {
  auto sdk = std::make_shared<sdk::FakeAttributionSdk>(test::FailTheTest());
  for (const char* step : {"InitPurchaseConnector", "BuildPurchaseConnector", "StartObservingTransactions"}) sdk->Script(step, true);
  ServiceSdks::Of(engine.world).Attribution = sdk;
  Start();
  // Comparing the whole call list checks order, arguments and count together: a step repeated in
  // the second frame would add an entry and fail here.
  EXPECT_EQ(sdk->Calls(), (std::vector<sdk::SdkCall>{{"InitPurchaseConnector", "Google AutoRenewableSubscriptions InAppPurchases"},
                                                     {"BuildPurchaseConnector", ""},
                                                     {"StartObservingTransactions", ""}}));
  EXPECT_TRUE(sdk->Observing());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AppsFlyerConnectorTest, ARefusedStepEndsTheSetUpWithAWarning) {
  auto sdk = std::make_shared<sdk::FakeAttributionSdk>(test::FailTheTest());
  sdk->Script("InitPurchaseConnector", true);
  // The third step is left unscripted on purpose, as the object must stop at this refusal and
  // never reach it.
  sdk->Script("BuildPurchaseConnector", false);
  ServiceSdks::Of(engine.world).Attribution = sdk;
  Start();
  EXPECT_EQ(sdk->CallCount("StartObservingTransactions"), 0u);
  EXPECT_FALSE(sdk->Observing());
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"[AppsFlyerConnectorObject] The purchase connector could not be built"}));
}

TEST_F(AppsFlyerConnectorTest, AnUnscriptedStepIsReportedAndRefusedAndWithoutTheSdkNothingHappens) {
  std::vector<sdk::SdkCall> unscripted;
  // The handler records unscripted calls in place of failing the test. It refers to the local
  // vector, which is therefore declared before the fake.
  auto sdk = std::make_shared<sdk::FakeAttributionSdk>([&](const sdk::SdkCall& call) { unscripted.push_back(call); });
  ServiceSdks::Of(engine.world).Attribution = sdk;
  Start();
  EXPECT_EQ(unscripted, (std::vector<sdk::SdkCall>{{"InitPurchaseConnector", "Google AutoRenewableSubscriptions InAppPurchases"}}));
  EXPECT_EQ(sdk->CallCount("BuildPurchaseConnector"), 0u);
  EXPECT_FALSE(sdk->Observing());

  // A fake that would take every step still refuses one out of order.
  auto eager = std::make_shared<sdk::FakeAttributionSdk>(test::FailTheTest());
  // Scripted to succeed, so the false result comes from the fake's own order check and not from a
  // missing script.
  eager->Script("StartObservingTransactions", true);
  EXPECT_FALSE(eager->StartObservingTransactions());

  ServiceSdks::Of(engine.world).Attribution = nullptr;
  // Counted after the first Start, whose lines are already in the log, so only new output would
  // change the number.
  const std::size_t lines = engine.log->Lines().size();
  Start();
  EXPECT_EQ(engine.log->Lines().size(), lines);
}

}  // namespace
}  // namespace cairn
