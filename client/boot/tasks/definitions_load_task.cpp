/*
 * Turns a definitions document into a built store, taken from the app's resources or, by version
 * number, from the cache and the content network. The loading tasks all build through
 * InitializeAsync, which reads the records on one worker thread and posts the status texts and
 * then the outcome to the main loop. The network path tries the cached file first, downloads when
 * that gives no store, and caches the received text only after it has built. Failures of a bundled
 * document become FinalStartupError, while an unusable cached one is logged and passed over.
 */
#include "client/boot/tasks/definitions_load_task.h"

#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "client/boot/definitions_loading.h"
#include "client/boot/installers.h"
#include "client/boot/tasks/load_from_url_task.h"
#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions_document.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/async/worker_pool.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "logic/game_library.h"
#include "platform/errors/error_text.h"
#include "platform/fs/durable_file.h"

namespace cairn {
namespace {

// One bound for every definitions document: the bundled file, the content network's (inflated)
// and the cached copy of it, which ReadDefinitionsDocument holds to it.
static_assert(url_task_detail::kMaxDocumentBytes == MaxDefinitionsFileBytes);

// The world's thread for building stores, joined when the world goes; a build's outcome and
// status texts that reach the main loop after that are dropped.
class DefinitionsBuildThread {
 public:
  // The pool is made on the first build, so a world that builds nothing starts no thread. It has a
  // single worker, so builds posted together run one after another.
  async::WorkerPool& Pool() {
    if (!pool_) pool_ = std::make_unique<async::WorkerPool>(1);
    return *pool_;
  }
  std::weak_ptr<const void> Alive() const { return alive_; }

 private:
  // Only the ownership matters, not the number: work posted to the main loop holds a weak pointer
  // to this and does nothing once it has expired. The pool is joined before this goes, so a build
  // ending during the join may still post its outcome, and the post is dropped when it runs later.
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
  std::unique_ptr<async::WorkerPool> pool_;  // last: joined while the rest still stands
};

// Carries the build's progress to the status holder on the main thread, until the build's end
// lets go of the holder.
class StatusRelay final : public std::enable_shared_from_this<StatusRelay> {
 public:
  // The holder is a plain pointer that is read and cleared on the main thread only, which is why
  // it needs no lock. The count is fixed here, so the worker has to send nothing but the
  // collection's number.
  StatusRelay(auth::IStatusHolder* holder, async::MainLoop& main, std::weak_ptr<const void> alive, std::size_t count)
      : holder_(holder), main_(&main), alive_(std::move(alive)), count_(count) {}

  // Any thread.
  void Tell(std::size_t collection) {
    // The posted work owns the relay, so a text still queued after the build has ended finds a
    // valid object and sees there whether the holder was let go.
    main_->Post(async::Work([self = shared_from_this(), collection] {
      if (self->holder_ != nullptr && !self->alive_.expired()) {
        self->holder_->SetStatus(InitializingDefinitionsText(collection, self->count_));
      }
    }));
  }
  // Main thread.
  void Detach() { holder_ = nullptr; }

 private:
  auth::IStatusHolder* holder_;
  async::MainLoop* main_;
  std::weak_ptr<const void> alive_;
  std::size_t count_;
};

// The game's record classes and checks, for every loader.
async::Task<std::shared_ptr<Definitions>> BuildGameStore(engine::World& world, auth::IStatusHolder* holder,
                                                         std::shared_ptr<const DefinitionsDocument> document,
                                                         int32_t version) {
  return ClientDefinitions::InitializeAsync(world, holder, std::move(document), ClientRecordTypes(), version,
                                            [](const Definitions& store) { CheckGameDefinitions(store); });
}

// The reader's messages begin by naming the document; the resource loaders name theirs instead.
std::string Reason(const std::exception_ptr& failure) {
  // A failure "definitions document: bad record" becomes "bad record", and the caller puts its own
  // document name in front. Text with any other beginning is kept whole.
  constexpr std::string_view unnamed = "definitions document: ";
  std::string reason = ErrorText(failure);
  if (std::string_view(reason).starts_with(unnamed)) reason.erase(0, unnamed.size());
  return reason;
}

// A bundled document, which no retry can change: every failure is final.
async::Task<std::shared_ptr<Definitions>> LoadBundled(engine::World& world, auth::IStatusHolder* holder,
                                                      std::string_view name, int32_t version) {
  // The document of the file the start was given (cairn's --definitions) is named by that file.
  const std::filesystem::path file = StartupSettingsOf(world).DefinitionsFile;
  const std::string where = file.empty()
                                ? "definitions document \"" + std::string(name) + "\" among the app's resources"
                                : "definitions document " + file.string();
  const std::shared_ptr<engine::TextAsset> text = world.App().Resources().Load<engine::TextAsset>(name);
  // A missing asset has two messages: the loader's own reason after the document's name when it
  // gives one, otherwise "no " followed by that name.
  if (!text) {
    const std::string failure = world.App().Resources().LoadFailure(name);
    throw FinalStartupError(failure.empty() ? "no " + where : where + ": " + failure);
  }
  // Parsing, building and the game's checks all run inside the try, so whatever they throw ends up
  // as one FinalStartupError that names the document.
  std::exception_ptr failure;
  try {
    const async::Task<std::shared_ptr<Definitions>> building =
        BuildGameStore(world, holder, DefinitionsDocument::Parse(text->Text()), version);
    co_return co_await building;
  } catch (...) {
    failure = std::current_exception();
  }
  throw FinalStartupError(where + ": " + Reason(failure));
}

}  // namespace

// What the network routines need, held by shared pointer so that they can outlast the task object
// that started them. World and Holder are plain pointers, so both must stand until the run has
// ended.
struct DefinitionsLoadFromInternetTask::Context {
  engine::World* World = nullptr;
  std::shared_ptr<InGameEventManager> Events;
  std::shared_ptr<Config> Settings;
  auth::IStatusHolder* Holder = nullptr;

  EngineLog& Log() const { return World->Log(); }
  // Version 12 gives "d_12.dat" in the configuration's cache directory. Reading and saving both
  // take the path from here, so they agree on the file.
  std::filesystem::path CachePath(int32_t version) const {
    return Settings->GameConfigsCacheDirPath() / ("d_" + std::to_string(version) + ".dat");
  }

  // Saving is a convenience for the next start: a standard exception, such as a full disk or a
  // directory that can't be made, is logged and goes no further, and the store already built is
  // still handed on.
  void SaveToCache(const std::string& data, int32_t version) const {
    try {
      std::filesystem::create_directories(Settings->GameConfigsCacheDirPath());
      ReplaceFile(CachePath(version), data);
      Log().Log("Definitions of version " + std::to_string(version) + " saved to cache");
    } catch (const std::exception& e) {
      Log().LogError(std::string("Failed save definitions to cache: ") + e.what());
    }
  }

  // Null means there is no usable copy, whether the file is missing or was refused, and it sends
  // Run on to the download. Nothing caught here ends the start-up.
  static async::Task<std::shared_ptr<Definitions>> LoadFromCache(std::shared_ptr<const Context> self, int32_t version) {
    self->Log().Log("Loading defs from cache");
    const std::filesystem::path path = self->CachePath(version);
    std::error_code ec;
    // The error code overload doesn't throw: a path that can't be examined counts as missing.
    if (!std::filesystem::exists(path, ec)) co_return nullptr;
    std::exception_ptr failure;
    try {
      // The build is awaited inside the try, so a file that parses but fails in the records or the
      // game's checks is passed over just like an unreadable one.
      const std::string text = ReadDefinitionsDocument(path);
      const async::Task<std::shared_ptr<Definitions>> building =
          BuildGameStore(*self->World, self->Holder, DefinitionsDocument::Parse(text), version);
      co_return co_await building;
    } catch (...) {
      failure = std::current_exception();
    }
    // The file stays: a download replaces it once the new document has built.
    self->Log().LogError("Definitions of version " + std::to_string(version) + " in cache cannot be used: " +
                         ErrorText(failure));
    co_return nullptr;
  }

  static async::Task<std::shared_ptr<Definitions>> LoadAsync(std::shared_ptr<const Context> self, std::string url,
                                                             int32_t version) {
    self->Log().Log("Start loading defs from " + url);
    // The loader stays in the coroutine's frame through both waits, because its raw text is saved
    // only after the build below has succeeded.
    LoadSerializedAsStringObjFromUrlTask<std::shared_ptr<const DefinitionsDocument>> loader(
        *self->World, *self->Events, std::move(url), true, true,
        [](const std::string& text) { return DefinitionsDocument::Parse(text); });
    const async::Task<std::shared_ptr<const DefinitionsDocument>> downloading = loader.Run();
    std::shared_ptr<const DefinitionsDocument> document = co_await downloading;
    self->Log().Log("Loaded from interne");
    const async::Task<std::shared_ptr<Definitions>> building =
        BuildGameStore(*self->World, self->Holder, std::move(document), version);
    std::shared_ptr<Definitions> store = co_await building;
    // Only a document that built is kept: a broken one would be read again at every start.
    self->SaveToCache(*loader.RawData(), version);
    co_return store;
  }

  static async::Task<std::shared_ptr<Definitions>> Run(std::shared_ptr<const Context> self, std::string networkPath) {
    const std::shared_ptr<GameVersionInfo>& info = self->Settings->GameVersionInfo();
    // The version picks both the cached file and the address, so nothing can be loaded before the
    // version info is stored.
    if (!info) throw std::invalid_argument("_config.GameVersionInfo is null: the version check stores it first");
    // Copied before the first wait, so the cache lookup, the download and the save keep to one
    // version even if the configuration's info is replaced meanwhile.
    const int32_t version = info->DefinitionsVersion;
    if (self->Holder != nullptr) self->Holder->SetStatus("Loading definitions...");
    const async::Task<std::shared_ptr<Definitions>> fromCache = LoadFromCache(self, version);
    if (std::shared_ptr<Definitions> cached = co_await fromCache) {
      self->Log().Log("Definitions of version " + std::to_string(version) + " found in cache");
      co_return cached;
    }
    self->Log().Log("Definitions of version " + std::to_string(version) + " not found in cache");
    const async::Task<std::shared_ptr<Definitions>> downloaded = LoadAsync(self, std::move(networkPath), version);
    co_return co_await downloaded;
  }
};

// Collection 3 of 40 reads "Initializing definitions (3/40)...".
std::string InitializingDefinitionsText(std::size_t collection, std::size_t count) {
  return "Initializing definitions (" + std::to_string(collection) + "/" + std::to_string(count) + ")...";
}

const DefinitionCatalogue& ClientRecordTypes() {
  // Filled once, on the first call, and kept for the life of the program. InitializeAsync hands
  // the catalogue to the worker by reference, so it must not be a temporary.
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue types;
    RegisterGameDefinitionTypes(types);
    return types;
  }();
  return catalogue;
}

// Both ways of building take their options from here, so a store built at once and one built on
// the worker follow the same rules.
DefinitionsBuildOptions ClientDefinitions::BuildOptions() {
  DefinitionsBuildOptions options;
  options.OneCollectionPerType = true;
  return options;
}

// The catalogue is captured by reference and must outlive the build; the document, the options and
// the check are moved into the work. This is no coroutine, so a null document throws straight out
// of the call rather than through the returned task.
async::Task<std::shared_ptr<Definitions>> ClientDefinitions::InitializeAsync(
    engine::World& world, auth::IStatusHolder* statusHolder, std::shared_ptr<const DefinitionsDocument> document,
    const DefinitionCatalogue& catalogue, int32_t version, Check check) {
  if (!document) throw std::invalid_argument("no definitions document to build");
  DefinitionsBuildThread& thread = world.Statics().Get<DefinitionsBuildThread>();
  async::MainLoop& main = world.MainThread().Loop();
  const std::weak_ptr<const void> alive = thread.Alive();
  // The collection count is read here, before the document is moved into the posted work.
  const auto relay = std::make_shared<StatusRelay>(statusHolder, main, alive, document->Collections().size());
  DefinitionsBuildOptions options = BuildOptions();
  if (statusHolder != nullptr) options.OnCollection = [relay](std::size_t collection) { relay->Tell(collection); };
  // The copies captured by the two lambdas complete the very task returned at the end.
  const async::TaskCompletionSource<std::shared_ptr<Definitions>> built;
  // Off the frame: the loading screen goes on drawing while the records are read. The outcome
  // goes to the main thread after the last status text, and nowhere once the world is gone.
  thread.Pool().Post(async::Work([document = std::move(document), &catalogue, options = std::move(options), version,
                                  check = std::move(check), &main, alive, relay, built] {
    std::shared_ptr<Definitions> store;
    std::exception_ptr failure;
    try {
      store = std::make_shared<ClientDefinitions>(BuildDefinitionsIndexes(document->Collections(), catalogue, options),
                                                  version);
      // The check runs on the worker as part of the build, so it must not touch anything that
      // belongs to the main thread. If it throws, the store is dropped and only the failure is
      // passed on.
      if (check) check(*store);
    } catch (...) {
      failure = std::current_exception();
      store.reset();
    }
    main.Post(async::Work([alive, relay, built, store = std::move(store), failure] {
      // Tested before the relay or the result is touched: once the world is gone, the waiting code
      // must not be resumed.
      if (alive.expired()) return;
      // The holder is let go before the result is set, because the code that resumes may destroy
      // it.
      relay->Detach();
      if (failure) built.TrySetException(failure);
      else built.TrySetResult(store);
    }));
  }));
  return built.GetTask();
}

// Builds on the calling thread, with no status texts and no check of the finished store; a failure
// is thrown to the caller.
std::shared_ptr<Definitions> ClientDefinitions::Initialize(const DefinitionsDocument& document,
                                                           const DefinitionCatalogue& catalogue, int32_t version) {
  return std::make_shared<ClientDefinitions>(BuildDefinitionsIndexes(document.Collections(), catalogue, BuildOptions()),
                                             version);
}

async::Task<std::shared_ptr<Definitions>> DefinitionsFromResourcesLoader::RunAsync(engine::World& world,
                                                                                  auth::IStatusHolder* statusHolder) {
  return LoadBundled(world, statusHolder, kDocument, kVersion);
}

async::Task<std::shared_ptr<Definitions>> DefinitionsLoadLocalTask::RunAsync(engine::World& world,
                                                                            auth::IStatusHolder* statusHolder) {
  if (!world.App().IsEditor()) {
    // The refusal comes back as a failed task, so the caller meets it when awaiting, as it does
    // other load failures.
    return async::FromException<std::shared_ptr<Definitions>>(std::make_exception_ptr(
        FinalStartupError("the editor's definitions document \"Export\" is read in the editor only")));
  }
  return LoadBundled(world, statusHolder, kDocument, kVersion);
}

DefinitionsLoadFromInternetTask::DefinitionsLoadFromInternetTask(engine::World& world,
                                                                 std::shared_ptr<InGameEventManager> eventManager,
                                                                 std::shared_ptr<Config> config)
    : DefinitionsLoadTask(world), _eventManager(std::move(eventManager)), _config(std::move(config)) {}

// Each call makes a fresh context with the status holder as it stands then; a holder set later is
// not seen by a routine already started.
std::shared_ptr<DefinitionsLoadFromInternetTask::Context> DefinitionsLoadFromInternetTask::Shared() const {
  auto context = std::make_shared<Context>();
  context->World = &World();
  context->Events = _eventManager;
  context->Settings = _config;
  context->Holder = statusHolder;
  return context;
}

async::Task<std::shared_ptr<Definitions>> DefinitionsLoadFromInternetTask::OnRun() {
  const std::shared_ptr<GameVersionInfo>& info = _config->GameVersionInfo();
  // Without version info there is no number to build an address from; the empty path is never
  // used, since Run throws on the missing info first.
  return Context::Run(Shared(), info ? GetDefinitionNetworkPath(info->DefinitionsVersion) : std::string());
}

async::Task<std::shared_ptr<Definitions>> DefinitionsLoadFromInternetTask::LoadFromCache(int32_t versionToLoad) {
  return Context::LoadFromCache(Shared(), versionToLoad);
}

async::Task<std::shared_ptr<Definitions>> DefinitionsLoadFromInternetTask::LoadAsync(std::string url, int32_t version) {
  return Context::LoadAsync(Shared(), std::move(url), version);
}

void DefinitionsLoadFromInternetTask::SaveToCache(const std::string& data, int32_t versionToLoad) {
  Shared()->SaveToCache(data, versionToLoad);
}

std::filesystem::path DefinitionsLoadFromInternetTask::GetDefinitionCachedPath(int32_t versionToLoad) const {
  return Shared()->CachePath(versionToLoad);
}

// A base of "X/" or "X" with version 7 gives "X/Definitions/Export.7.jd". With no base configured,
// the result starts at "/Definitions".
std::string DefinitionsLoadFromInternetTask::GetDefinitionNetworkPath(int32_t versionToLoad) const {
  // The base address ends in "/" as the configuration gives it; one slash joins the two.
  std::string base = _config->CdnUrl().value_or("");
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/Definitions/Export." + std::to_string(versionToLoad) + ".jd";
}

}  // namespace cairn
