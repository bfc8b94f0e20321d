#pragma once
// The shipped game on an Android phone with adverts: the game's own identifier, online (the
// internet probe and the server time answered as they are asked), the mediation SDK's scripted
// fake bound, and a test's advert account in the bundled services in place of the build's (a
// test build has none). A fake never reports what it did not do: the test scripts it.
//
//   engine::test::EngineHarness engine{testsupport::PhoneWithAdverts::Android};
//   testsupport::PhoneWithAdverts phone(engine);
//   testsupport::ShippedGame game(engine, [&](AppSettings& s) { phone.Configure(s); });
//   phone.GiveTheAccount();                  // after the game's content is installed
//   phone.mediation->ScriptShow(...);
//   game.whileBooting = [&] { phone.AnswerTheWeb(); };

#include <memory>

#include "engine/app/application.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_mediation_sdk.h"

namespace cairn {
struct AppSettings;
class ServiceBuildSettings;
namespace engine::test {
struct EngineHarness;
}  // namespace engine::test
}  // namespace cairn

namespace cairn::testsupport {

struct PhoneWithAdverts {
  // The harness's application as the phone's.
  static void Android(engine::ApplicationSettings& settings);

  // Binds the fake, which starts and loads both kinds of advert; a show is the test's to script.
  explicit PhoneWithAdverts(engine::test::EngineHarness& harness);
  // The probe's and the server time's addresses.
  void Configure(AppSettings& settings) const;
  // The test's advert account in the services the game's content registered; false (with the
  // test failed) when they hold no mediation back end.
  bool GiveTheAccount();
  // Each request waiting answered: the probe with 200, the server time with the wall clock's,
  // anything else with 404.
  void AnswerTheWeb();

  engine::test::EngineHarness& engine;
  engine::MainLoopAnswers answers;
  std::shared_ptr<sdk::FakeMediationSdk> mediation;
  std::shared_ptr<ServiceBuildSettings> services;  // held: the start-up reads these
};

}  // namespace cairn::testsupport
