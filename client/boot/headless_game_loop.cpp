#include "client/boot/headless_game_loop.h"

#include <chrono>

#include "engine/async/main_loop.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace cairn {

void HeadlessSessionRunner::Start() {
  *result_ = RunHeadlessGame(settings_, *out_, *err_, options_);
  GetWorld().Quit();
}

HeadlessRunResult RunHeadlessGameInLoop(const AppSettings& settings, std::ostream& out, std::ostream& err,
                                        const HeadlessOptions& options) {
  HeadlessRunResult result;
  engine::SystemClock clock;
  async::MainLoop mainLoop(clock);
  engine::WorldSettings world;
  world.Log = options.Log;
  world.RandomSeed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::World game(std::move(world));
  engine::FrameLoop loop(game, mainLoop);
  engine::GameObject& bootstrap = game.CreateObject("HeadlessSession");
  game.KeepAcrossSceneLoads(bootstrap);
  bootstrap.AddComponent<HeadlessSessionRunner>(settings, out, err, options, &result);
  loop.Run(std::chrono::nanoseconds(std::chrono::seconds(1)) / 60);
  return result;
}

}  // namespace cairn
