/*
 * Maps a world's platform to one of three ways of reloading, keeps that choice in the world's
 * statics and sends each reload through it.
 */
#include "client/boot/app_reloader.h"

#include "engine/app/application.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

struct ChosenReloader {
  std::unique_ptr<IAppReloader> Reloader;
};

std::unique_ptr<IAppReloader> ReloaderFor(engine::World& world) {
  const engine::Application& app = world.App();
  // Android is tested first, so it wins even where IsEditor() is true as well.
  if (app.Platform() == engine::RuntimePlatform::Android) return std::make_unique<AndroidAppReloader>(world);
  if (app.IsEditor()) return std::make_unique<InEditorAppReloader>();
  return std::make_unique<InProcessAppReloader>(world);
}

}  // namespace

void AndroidAppReloader::ReloadApp() { world_->App().Quit(); }

void InProcessAppReloader::ReloadApp() { world_->App().Reload(); }

IAppReloader& ApplicationReloader::Reloader(engine::World& world) {
  ChosenReloader& chosen = world.Statics().Get<ChosenReloader>();
  // Made on the first call for this world; later calls share it.
  if (!chosen.Reloader) chosen.Reloader = ReloaderFor(world);
  return *chosen.Reloader;
}

void ApplicationReloader::Reload(engine::World& world) {
  IAppReloader& reloader = Reloader(world);
  world.Log().Log("Reloading app by " + reloader.Name());
  reloader.ReloadApp();
}

}  // namespace cairn
