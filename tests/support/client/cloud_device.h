#pragma once
// A device of the player for the cloud's tests: the games platform's fake on the world's main
// loop (answers with the next frame's posts), signed in and answering every call with success
// unless the test scripts otherwise, and the slot store on it. Devices made on one FakeGamesCloud
// share the player's saved games, as two phones of one player do.
//
//   auto cloud = testsupport::MakeFakeCloud(wallClock);
//   testsupport::CloudDevice phone(world, cloud);
//   phone.platform->SetSignedIn(false);          // signed out at start

#include <memory>

#include "client/cloud/cloud_save.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "engine/sdk/main_loop_answers.h"
#include "engine/time/wall_clock.h"
#include "platform/sdk/fake_games_platform.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn::testsupport {

// The platform's clock is the world's wall clock: commits are stamped with the test's time.
inline std::shared_ptr<sdk::FakeGamesCloud> MakeFakeCloud(const engine::WallClock& clock) {
  return std::make_shared<sdk::FakeGamesCloud>(engine::PlatformClockOf(clock));
}

struct CloudDevice {
  CloudDevice(engine::World& world, std::shared_ptr<sdk::FakeGamesCloud> cloud)
      : answers(world.MainThread().Loop()),
        platform(std::make_shared<sdk::FakeGamesPlatform>(std::move(cloud), answers, test::FailTheTest())),
        store(std::make_shared<GoogleCloudSave>(platform, world.LogPtr(),
                                                [&world] { return world.App().WallClock().UtcNow(); })) {
    platform->ScriptAll(sdk::FakeAnswer::Success());
    platform->SetSignedIn(true);
  }

  engine::MainLoopAnswers answers;
  std::shared_ptr<sdk::FakeGamesPlatform> platform;
  std::shared_ptr<GoogleCloudSave> store;
};

}  // namespace cairn::testsupport
