/*
 * Makes bundle managers over an empty manifest, and finds a bundle manifest by name in the cache
 * before the content network. The lookup first lets the identity provider's configuration replace
 * the name, then checks the name, reads the cache, and downloads only on a miss. Its routines
 * share one State object, so a changed name shows through the task's BundleManifestName.
 */
#include "client/boot/tasks/bundle_manager_tasks.h"

#include "client/resources/asset_bundle_loader.h"
#include "core/events/event_errors.h"
#include "engine/async/executor.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "platform/text/quoted.h"

namespace cairn {

async::Task<BundleManagerResult> InitializeLocalBundleManagerTask::RunInitialization(
    engine::World& world, std::shared_ptr<const Config> config) {
  return async::FromResult<BundleManagerResult>(
      std::make_shared<BundleResourceManager>(world, std::move(config), BundlesManifest::CreateEmpty()));
}

async::Task<BundleManagerResult> InitializeNetworkBundleManagerTask::RunInitialization() {
  const async::Task<BundleManagerResult> creating = CreateBundleManager();
  co_return co_await creating;
}

async::Task<BundleManagerResult> InitializeNetworkBundleManagerTask::CreateBundleManager() {
  engine::World& world = World();
  // The switch happens only when the caller is on another thread; on the main thread the manager
  // is made without giving up the turn.
  if (!world.MainThread().OnThread()) co_await async::SwitchTo(world.MainThread().Loop());
  BundlesManifest manifest(BundlesInfoMap{}, std::vector<std::string>{});
  co_return std::make_shared<BundleResourceManager>(world, _config, std::move(manifest));
}

async::Task<BundlesManifest> BundleManifestLocalLoadTask::OnRun() {
  throw NotImplementedError("can not use local bundles not in editor");
}

// The address is worked out once, during construction, by a loader that lives only for that
// expression; the base class gets the finished string and the reader that turns the text into a
// manifest.
BundlesManifestInternetLoadTask::BundlesManifestInternetLoadTask(engine::World& world,
                                                                 InGameEventManager& eventManager,
                                                                 std::shared_ptr<const Config> config,
                                                                 const std::string& bundleManifestName)
    : LoadSerializedAsStringObjFromUrlTask(world, eventManager,
                                           AssetBundleLoader(world, std::move(config))
                                               .GetBundleManifestNetworkLoadPath(bundleManifestName),
                                           true, true, [](const std::string& text) { return ReadBundlesManifest(text); }) {}

GetFromCacheOrLoadBundleManifestTask::GetFromCacheOrLoadBundleManifestTask(
    engine::World& world, std::shared_ptr<InGameEventManager> eventManager, std::shared_ptr<const Config> config,
    std::string bundleManifestName, std::shared_ptr<auth::IdentityProviderBase> social)
    : GameTask(world),
      state_(std::make_shared<State>(
          State{std::move(eventManager), std::move(config), std::move(bundleManifestName), std::move(social)})) {}

async::Task<BundlesManifest> GetFromCacheOrLoadBundleManifestTask::OnRun() { return AskAndLoad(World(), state_); }

async::Task<BundlesManifest> GetFromCacheOrLoadBundleManifestTask::AskAndLoad(engine::World& world,
                                                                       std::shared_ptr<State> state) {
  // With a given name "a", a configuration whose Bundle is "b" makes State hold "b", and Load then
  // looks up, downloads and caches "b". A null configuration, or one without a Bundle, leaves "a"
  // in place.
  const async::Task<std::shared_ptr<auth::AbTestConfiguration>> asking = state->Provider->GetAbTestConfiguration();
  const std::shared_ptr<auth::AbTestConfiguration> ab = co_await asking;
  // A configuration without a manifest of its own keeps the given one.
  if (ab != nullptr && ab->Bundle.has_value()) state->BundleManifestName = *ab->Bundle;
  const async::Task<BundlesManifest> loading = Load(world, state);
  co_return co_await loading;
}

async::Task<BundlesManifest> GetFromCacheOrLoadBundleManifestTask::Load(engine::World& world,
                                                                        std::shared_ptr<State> state) {
  EngineLog& log = world.Log();
  // A copy, because State is shared and its name may change while the download is awaited. The
  // check, the cache lookup, the download and the save must all use the same name, or a manifest
  // could be stored under another one.
  const std::string name = state->BundleManifestName;
  // The name comes from the version table or the account service and names a file and an address.
  if (!IsPlainBundleName(name)) throw BundlesManifestError("the bundle manifest " + Quoted(name) + " is no plain file name");
  AssetBundleManifestCache cache(world, state->Config);
  if (std::optional<BundlesManifest> cached = cache.Load(name)) {
    log.Log("BundleManifest of version " + name + " found in cache");
    co_return std::move(*cached);
  }
  log.Log("BundleManifest of version " + name + " not found in cache");
  // The download object lives in this coroutine across the wait, since its raw text is still
  // needed for the cache afterwards.
  BundlesManifestInternetLoadTask download(world, *state->EventManager, state->Config, name);
  const async::Task<BundlesManifest> running = download.Run();
  BundlesManifest manifest = co_await running;
  // Reached only when the awaited download gave a manifest; a failure leaves through the co_await
  // above and writes nothing to the cache.
  if (download.RawData()) cache.Save(*download.RawData(), name);
  co_return manifest;
}

}  // namespace cairn
