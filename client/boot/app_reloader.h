#pragma once
// The app reload that the failure dialogs, the social sign-out and the game reset end with. On
// Android the reload quits the app (the player starts it again); in the development editors it
// does nothing; everywhere else (this machine's player) the engine tears the world down at the
// end of the frame and starts it again in the same process (Application::Reload).

#include <memory>
#include <string>

namespace cairn {

namespace engine {
class World;
}  // namespace engine

class IAppReloader {
 public:
  virtual ~IAppReloader() = default;
  virtual void ReloadApp() = 0;
  virtual std::string Name() const = 0;
};

class AndroidAppReloader final : public IAppReloader {
 public:
  explicit AndroidAppReloader(engine::World& world) : world_(&world) {}
  void ReloadApp() override;
  std::string Name() const override { return "AndroidAppReloader"; }

 private:
  engine::World* world_;
};

class InEditorAppReloader final : public IAppReloader {
 public:
  void ReloadApp() override {}
  std::string Name() const override { return "InEditorAppReloader"; }
};

class InProcessAppReloader final : public IAppReloader {
 public:
  explicit InProcessAppReloader(engine::World& world) : world_(&world) {}
  void ReloadApp() override;
  std::string Name() const override { return "InProcessAppReloader"; }

 private:
  engine::World* world_;
};

class ApplicationReloader {
 public:
  // Logs "Reloading app by <reloader>", then reloads with the reloader of the world's platform
  // (chosen once per start of the app).
  static void Reload(engine::World& world);
  static IAppReloader& Reloader(engine::World& world);
};

}  // namespace cairn
