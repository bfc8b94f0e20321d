#pragma once
// The bundle manager for the resources step of start-up, and the bundle manifest by name.
//
//   InitializeLocalBundleManagerTask    (the Local bundle mode, the configuration's) a bundle
//                                       manager over the empty manifest, at once: it knows no
//                                       bundle, so every asset comes from the resources map
//   InitializeNetworkBundleManagerTask  the same on the main thread; its status text is empty
//   BundlesManifestInternetLoadTask     the manifest of a content version from the content
//                                       network ("<CdnUrl>BundleManifests/<name>.gz?r=<ticks>"),
//                                       tried every second until one reads
//   GetFromCacheOrLoadBundleManifestTask  the manifest name the identity's A/B configuration
//                                       gives (else the one given), from the manifest cache, else
//                                       downloaded and its text as received cached under the name;
//                                       a name that is no plain file name is refused
//   BundleManifestLocalLoadTask         refuses to run: local manifests are the editor's
//
// Main thread only.

#include <memory>
#include <string>

#include "client/boot/config.h"
#include "client/boot/tasks/game_task.h"
#include "client/boot/tasks/load_from_url_task.h"
#include "client/resources/bundle_resource_manager.h"
#include "client/resources/bundles_manifest.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"

namespace cairn {

class InGameEventManager;

using BundleManagerResult = std::shared_ptr<AbstractBundleResourceManager>;

class InitializeLocalBundleManagerTask final : public GameTask<BundleManagerResult> {
 public:
  InitializeLocalBundleManagerTask(engine::World& world, std::shared_ptr<const Config> config)
      : GameTask(world), config_(std::move(config)) {}
  static async::Task<BundleManagerResult> RunInitialization(engine::World& world, std::shared_ptr<const Config> config);

 protected:
  async::Task<BundleManagerResult> OnRun() override { return RunInitialization(World(), config_); }

 private:
  std::shared_ptr<const Config> config_;
};

class InitializeNetworkBundleManagerTask final : public GameTask<BundleManagerResult> {
 public:
  InitializeNetworkBundleManagerTask(engine::World& world, std::shared_ptr<InGameEventManager> eventManager,
                                     std::shared_ptr<Config> config, std::shared_ptr<auth::ISocialManager> social)
      : GameTask(world),
        _eventManager(std::move(eventManager)),
        _config(std::move(config)),
        _social(std::move(social)),
        _messageGetter([] { return std::string(); }) {}

  std::string GetStatusMessage() const override { return _messageGetter(); }
  async::Task<BundleManagerResult> RunInitialization();
  async::Task<BundleManagerResult> CreateBundleManager();

 protected:
  async::Task<BundleManagerResult> OnRun() override { return RunInitialization(); }

 private:
  std::shared_ptr<InGameEventManager> _eventManager;
  std::shared_ptr<Config> _config;
  std::shared_ptr<auth::ISocialManager> _social;
  std::function<std::string()> _messageGetter;
};

class BundleManifestLocalLoadTask final : public GameTask<BundlesManifest> {
 public:
  using GameTask::GameTask;

 protected:
  // Throws NotImplementedError "can not use local bundles not in editor", so Run() raises.
  async::Task<BundlesManifest> OnRun() override;
};

class BundlesManifestInternetLoadTask final : public LoadSerializedAsStringObjFromUrlTask<BundlesManifest> {
 public:
  BundlesManifestInternetLoadTask(engine::World& world, InGameEventManager& eventManager,
                                  std::shared_ptr<const Config> config, const std::string& bundleManifestName);
};

class GetFromCacheOrLoadBundleManifestTask final : public GameTask<BundlesManifest> {
 public:
  GetFromCacheOrLoadBundleManifestTask(engine::World& world, std::shared_ptr<InGameEventManager> eventManager,
                                       std::shared_ptr<const Config> config, std::string bundleManifestName,
                                       std::shared_ptr<auth::IdentityProviderBase> social);

  // The name looked up: the A/B configuration's once the run has asked for it.
  const std::string& BundleManifestName() const { return state_->BundleManifestName; }
  // The cache, else the content network, for the name as it stands.
  async::Task<BundlesManifest> Load() { return Load(World(), state_); }

 protected:
  async::Task<BundlesManifest> OnRun() override;

 private:
  // What the routines keep, so the task object may go while they run.
  struct State {
    std::shared_ptr<InGameEventManager> EventManager;
    std::shared_ptr<const cairn::Config> Config;
    std::string BundleManifestName;
    std::shared_ptr<auth::IdentityProviderBase> Provider;
  };
  static async::Task<BundlesManifest> AskAndLoad(engine::World& world, std::shared_ptr<State> state);
  static async::Task<BundlesManifest> Load(engine::World& world, std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

}  // namespace cairn
