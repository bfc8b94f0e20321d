/*
 * Sets up an Android phone with scripted adverts and a scripted web for a harness. The application
 * settings are changed first, then the constructor binds the fake mediation to the world's service
 * SDKs. Configure points the services at two test addresses, which AnswerTheWeb recognises when it
 * serves the waiting requests. The account can be given only once the service settings are
 * loadable.
 */
#include "tests/support/client/phone_adverts.h"

#include <gtest/gtest.h>

#include <string>

#include "client/boot/app_settings.h"
#include "engine/time/wall_time_text.h"
#include "engine/web/web_request.h"
#include "framework/services/service_controllers.h"
#include "services/advertisements/bundled_placements.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/test_advert_account.h"

namespace cairn::testsupport {

namespace {
constexpr const char* kProbe = "https://probe.test/";
constexpr const char* kTime = "https://time.test/api/datetime";
}  // namespace

void PhoneWithAdverts::Android(engine::ApplicationSettings& settings) {
  settings.Info.Platform = engine::RuntimePlatform::Android;
  settings.Info.Identifier = std::string(ads::kGameIdentifier);
  settings.Device.Model = "Pixel 7";
}

// The fake is built over answers, so that member must stay declared before mediation.
PhoneWithAdverts::PhoneWithAdverts(engine::test::EngineHarness& harness)
    : engine(harness),
      answers(harness.mainLoop),
      mediation(std::make_shared<sdk::FakeMediationSdk>(answers, test::FailTheTest())) {
  ServiceSdks::Of(engine.world).Mediation = mediation;
  mediation->ScriptInitialize({});
  // Both kinds load half a second after being asked, so a test must let time pass before an advert
  // is ready.
  for (const auto kind : {sdk::FakeMediationSdk::Kind::Rewarded, sdk::FakeMediationSdk::Kind::Interstitial}) {
    mediation->ScriptLoad(kind, {.After = sdk::Latency::Seconds(0.5)});
  }
}

void PhoneWithAdverts::Configure(AppSettings& settings) const {
  settings.Services.ProbeEndpoint = kProbe;
  settings.Services.TimeEndpoint = kTime;
}

bool PhoneWithAdverts::GiveTheAccount() {
  services = engine.world.App().Resources().Load<ServiceBuildSettings>("ServiceBuildSettings");
  // Checked left to right, so missing settings yield false instead of a null dereference.
  const bool given = services != nullptr && services->Settings() != nullptr &&
                     test::GiveTestAdvertAccount(services->Settings()->ServiceSettingsList()) != nullptr;
  EXPECT_TRUE(given) << "the game's services hold no mediation back end";
  return given;
}

void PhoneWithAdverts::AnswerTheWeb() {
  engine::ScriptedWebTransport& web = *engine.web;
  while (web.PendingCount() > 0) {
    // The oldest request still waiting when answers go in order: 5 sent with 2 pending gives index
    // 3.
    const std::string& url = web.Sent()[web.Sent().size() - web.PendingCount()].Url;
    if (url == kTime) {
      // The extra quotes make the body a JSON string.
      web.Respond(200, "\"" + engine::FormatRoundTrip(engine.wallClock->UtcNow()) + "\"");
    } else {
      // The probe asks only for an answer; nothing else of the phone's is served here.
      web.Respond(url == kProbe ? 200 : 404, "");
    }
  }
}

}  // namespace cairn::testsupport
