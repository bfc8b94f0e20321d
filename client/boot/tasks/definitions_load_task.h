#pragma once
// The definitions step of the start-up: the document of every balance record, built into the
// store the logic core reads. The logic-core task runs one of these, having made itself the
// task's status holder:
//   DefinitionsFromResourcesLoader   the document "Definitions" among the app's resources,
//                                    store version 5742 (every build but the editor's);
//   DefinitionsLoadLocalTask         the document "Export" among the app's resources, store
//                                    version 3199 (the editor only: elsewhere it fails);
//   DefinitionsLoadFromInternetTask  the content network's document of the version the game-
//                                    versions record names, kept in "GameData/d_<version>.dat"
//                                    once it has built, and read from there on later starts.
//
// The store is built by the project's definitions reader (core/defs/) with the client's rules
// (ClientDefinitions): a record class stands in one collection only, and the build runs off the
// frame, so the loading screen keeps drawing while the status holder is told "Initializing
// definitions (<i>/<n>)..." for each collection in turn, as the reading reaches it.
//
// The bundled documents cannot change by trying again: a resource loader that cannot build its
// document fails with a FinalStartupError carrying the reader's message (byte, line and column,
// the collection and the record), which ends the start-up. The network loader's failures are
// plain ones: a later attempt may download a mended document.
//
// The status holder, when set, must outlive the task's run. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/boot/config.h"
#include "client/boot/tasks/game_task.h"
#include "client/events/in_game_event_manager.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_build.h"
#include "net/auth/identity_provider.h"

namespace cairn {

class DefinitionCatalogue;
class DefinitionsDocument;

// The client's store: the base store built with the client's rules.
class ClientDefinitions final : public Definitions {
 public:
  // What a store must also pass before it is handed on (the game's own checks), run where the
  // build runs. Throws DefinitionsError.
  using Check = std::function<void(const Definitions&)>;

  // The client's rules: one collection per record class.
  static DefinitionsBuildOptions BuildOptions();

  // Builds the store off the frame (on a thread of its own; the status texts reach statusHolder,
  // which may be null, on the main thread) and completes on the main thread. Fails with the
  // reader's DefinitionsError.
  static async::Task<std::shared_ptr<Definitions>> InitializeAsync(engine::World& world, auth::IStatusHolder* statusHolder,
                                                                   std::shared_ptr<const DefinitionsDocument> document,
                                                                   const DefinitionCatalogue& catalogue, int32_t version,
                                                                   Check check = {});
  // The same, built at once on the calling thread, without status texts.
  static std::shared_ptr<Definitions> Initialize(const DefinitionsDocument& document, const DefinitionCatalogue& catalogue,
                                                 int32_t version);

  ClientDefinitions(DefinitionsIndexes indexes, int32_t version) : Definitions(std::move(indexes), version) {}
};

// "Initializing definitions (<collection>/<count>)...".
std::string InitializingDefinitionsText(std::size_t collection, std::size_t count);

// The record classes the client is built with (every class of the game's library).
const DefinitionCatalogue& ClientRecordTypes();

class DefinitionsLoadTask : public GameTask<std::shared_ptr<Definitions>> {
 public:
  using GameTask::GameTask;
  void SetStatusHolder(auth::IStatusHolder* holder) { statusHolder = holder; }

 protected:
  auth::IStatusHolder* statusHolder = nullptr;
};

class DefinitionsFromResourcesLoader final : public DefinitionsLoadTask {
 public:
  static constexpr std::string_view kDocument = "Definitions";
  static constexpr int32_t kVersion = 5742;
  using DefinitionsLoadTask::DefinitionsLoadTask;

  static async::Task<std::shared_ptr<Definitions>> RunAsync(engine::World& world, auth::IStatusHolder* statusHolder);

 protected:
  async::Task<std::shared_ptr<Definitions>> OnRun() override { return RunAsync(World(), statusHolder); }
};

class DefinitionsLoadLocalTask final : public DefinitionsLoadTask {
 public:
  static constexpr std::string_view kDocument = "Export";
  static constexpr int32_t kVersion = 3199;
  using DefinitionsLoadTask::DefinitionsLoadTask;

  // Fails (FinalStartupError) outside the editor.
  static async::Task<std::shared_ptr<Definitions>> RunAsync(engine::World& world, auth::IStatusHolder* statusHolder);

 protected:
  async::Task<std::shared_ptr<Definitions>> OnRun() override { return RunAsync(World(), statusHolder); }
};

class DefinitionsLoadFromInternetTask final : public DefinitionsLoadTask {
 public:
  DefinitionsLoadFromInternetTask(engine::World& world, std::shared_ptr<InGameEventManager> eventManager,
                                  std::shared_ptr<Config> config);

  // The cached store of the version, or null when there is none, or it cannot be read or built
  // (logged; the file stays).
  async::Task<std::shared_ptr<Definitions>> LoadFromCache(int32_t versionToLoad);
  // The document at url, downloaded until it comes, built, then cached.
  async::Task<std::shared_ptr<Definitions>> LoadAsync(std::string url, int32_t version);
  // Keeps data as the version's cache; a failure is only logged.
  void SaveToCache(const std::string& data, int32_t versionToLoad);
  std::filesystem::path GetDefinitionCachedPath(int32_t versionToLoad) const;
  // "<content network>/Definitions/Export.<version>.jd" (the loader adds ".gz" and its query).
  std::string GetDefinitionNetworkPath(int32_t versionToLoad) const;

  struct Context;

 protected:
  async::Task<std::shared_ptr<Definitions>> OnRun() override;

 private:
  std::shared_ptr<Context> Shared() const;

  std::shared_ptr<InGameEventManager> _eventManager;
  std::shared_ptr<Config> _config;
};

}  // namespace cairn
