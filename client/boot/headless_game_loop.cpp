#include "client/boot/headless_game_loop.h"

#include <chrono>

#include "client/resources/client_scenes.h"
#include "engine/async/main_loop.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_picture.h"

namespace cairn {

void HeadlessSessionRunner::Start() {
  // The save lives in the application's data folder.
  AppSettings settings = settings_;
  settings.DataFolder = GetWorld().App().PersistentDataPath();
  *result_ = RunHeadlessGame(settings, *out_, *err_, options_);
  if (!settings_.UiPicturePath.empty()) {
    // A picture that cannot be written is told, and changes nothing of the session's result.
    try {
      engine::ui::SaveUiPicture(GetWorld(), settings_.UiPicturePath);
      *out_ << "UI picture: " << settings_.UiPicturePath.string() << "\n";
    } catch (const std::exception& e) {
      *err_ << "cairn: " << e.what() << "\n";
    }
  }
  GetWorld().Quit();
}

HeadlessRunResult RunHeadlessGameInLoop(const AppSettings& settings, std::ostream& out, std::ostream& err,
                                        const HeadlessOptions& options) {
  HeadlessRunResult result;
  engine::SystemClock clock;
  async::MainLoop mainLoop(clock);
  const std::shared_ptr<EngineLog> log = options.Log ? options.Log : StderrEngineLog::Shared();
  engine::WorldSettings world;
  world.Log = log;
  world.RandomSeed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  world.App = ApplicationSettingsFor(settings, log);
  engine::World game(std::move(world));
  AddBundledResources(game.App().Resources(), settings);
  RegisterClientScenes(game);
  engine::FrameLoop loop(game, mainLoop);
  engine::GameObject& bootstrap = game.CreateObject("HeadlessSession");
  game.KeepAcrossSceneLoads(bootstrap);
  bootstrap.AddComponent<HeadlessSessionRunner>(settings, out, err, options, &result);
  loop.Run();
  return result;
}

}  // namespace cairn
