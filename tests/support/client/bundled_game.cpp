/*
 * Sets up both ends of a start-up test: the bundled game's resources in a world, and a server
 * double that runs its own logic core. AddBundledGame registers what boot will load, while
 * BundledGameServer reads the definitions from the same path and hands its double a factory for
 * cores. Those cores share the server's definitions, hash maps and log.
 */
#include "tests/support/client/bundled_game.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <optional>
#include <utility>

#include "client/boot/app_settings.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "client/core/game_core.h"
#include "client/sound/bundled_sound_groups.h"
#include "client/sound/sound_player.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "core/logging/engine_logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/time/system_timer.h"
#include "engine/scene/world.h"
#include "logic/game_library.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "tests/support/client/local_game.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {
namespace {

// The server's clock: the given one, else the system's UTC clock.
class ServerTimer final : public SystemTimer {
 public:
  explicit ServerTimer(std::function<int64_t()> clock) : clock_(std::move(clock)) {}
  SharedLogicTimeStamp GetTimeStamp() override {
    // An empty std::function would throw when called, so it is tested first and the system clock
    // answers in its place.
    if (clock_) return SharedLogicTimeStamp(clock_());
    return SharedLogicTimeStamp(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  }

 private:
  std::function<int64_t()> clock_;
};

}  // namespace

void AddBundledGame(engine::World& world) {
  AppSettings settings;
  settings.BundledDataFolder = BundledDataDir();
  settings.DefinitionsPath = BundledDefinitionsPath();
  AddBundledResources(world.App().Resources(), settings);
  RegisterGameCoreResources(world);
  // The silent sound groups the game's runner registers once the definitions are known: the
  // final container's sound controller loads them.
  RegisterBundledSoundGroups(world.App().Resources(), *BundledGameDefinitions());
  // The mixer the final container's location sounds' player loads.
  client::InstallAudioMixer(world);
  // The tutorial's path line, which the final container's tutorial controller loads.
  client::InstallTutorialWindows(world);
}

// Members are built in the struct's declaration order, so Logs, Defs, HashMaps and Log all exist
// before Server, and Server is destroyed first. The factory captures this and reads those members
// when it is called, so the object must not be moved or copied to another address while Server may
// still ask for a core.
BundledGameServer::BundledGameServer(std::string validToken, std::function<int64_t()> clock)
    : Defs(LoadDefinitionsFile(std::filesystem::path(BundledDefinitionsPath()), DefinitionsFromResourcesLoader::kVersion)),
      HashMaps(std::make_shared<SharedLogicHashMaps>(GameCodeLibrary())),
      Server(Logs, {.MakeCore =
                        [this, clock] {
                          // Each call makes a new core with its own settings and timer.
                          return std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
                              CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(Log), Defs.Store,
                              HashMaps, std::make_shared<NullAnalytics>(), std::nullopt, std::make_shared<ServerTimer>(clock)));
                        },
                    .ValidToken = std::move(validToken),
                    .Clock = clock}) {}

}  // namespace cairn::testsupport
