#pragma once
// The services test world with the games platform's fake as the world's platform (its cloud on
// the world's wall clock, its answers on the main loop), the first ping address answering, and
// the activation, sign-in, time and cloud services loaded in that order.

#include <memory>

#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_games_platform.h"
#include "services/play/authentication_service.h"
#include "services/play/cloud_service.h"
#include "services/play/google_play_games_cloud.h"
#include "services/play/google_play_games_service.h"
#include "services/play/time_service.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/services_fixture.h"

namespace cairn::test {

class GamesPlatformTest : public ServicesTest {
 protected:
  GamesPlatformTest() {
    GooglePlayGamesService::SetPlatform(world, platform);
    engine.host->PingAnswers[std::string(GooglePlayGamesService::kFirstPingAddress)] = 20;
  }
  // The four services, loaded.
  void LoadPlay() {
    games = Add(std::make_shared<GooglePlayGamesService>());
    auth = Add(std::make_shared<AuthenticationService>(std::make_shared<GooglePlayGamesAuthentication>()));
    time = Add(std::make_shared<TimeService>(std::make_shared<LocalTimeServiceBehaviour>()));
    cloud = Add(std::make_shared<CloudService>(std::make_shared<GooglePlayGamesCloud>()));
    Load();
  }
  // Loaded and each initialised in order.
  void StartPlay() {
    LoadPlay();
    for (const auto& service : *manager->Services()) Finish(service->Initialize());
  }

  std::shared_ptr<sdk::FakeGamesCloud> gamesCloud =
      std::make_shared<sdk::FakeGamesCloud>(engine::PlatformClockOf(*engine.wallClock));
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeGamesPlatform> platform =
      std::make_shared<sdk::FakeGamesPlatform>(gamesCloud, answers, FailTheTest());
  std::shared_ptr<GooglePlayGamesService> games;
  std::shared_ptr<AuthenticationService> auth;
  std::shared_ptr<TimeService> time;
  std::shared_ptr<CloudService> cloud;
};

}  // namespace cairn::test
