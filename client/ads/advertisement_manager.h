#pragma once
// The client's one entry point for adverts: screens ask it whether a rewarded or an interstitial
// advert can be shown and ask it to show one. A rewarded advert runs so:
//
//   pre-advert hooks, awaited one by one
//   -> the back end (ServiceAdvertisement: the advertisement service) shows the advert
//   -> its completion, one frame later on the main thread: the reward context's logic command
//      through the facade when the reward was received, OnComplete, ShowAdsCompleteEvent
//   -> post-advert hooks, awaited one by one
//
//   AdvertisementManager::Instance(world).ShowRewarded(VideoReward::Energy, "DefaultPlacement");
//
// The flows run on their own (the caller does not wait); a failure inside one ends it and goes
// to the runtime's report of unobserved failures. Changing a hook list while a notification
// walks it ends that walk with std::logic_error. Several requests may be in flight at once.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ads/advertisement_events.h"
#include "client/ads/advertisement_types.h"
#include "client/boot/singleton_component.h"
#include "engine/async/task.h"

namespace cairn {
class ShopResource;
}  // namespace cairn

namespace cairn::client {

// What one rewarded advert grants.
class RewardContext {
 public:
  virtual ~RewardContext() = default;
  // Where the advert was asked for: handed to the back end and into ShowAdsCompleteEvent.
  virtual std::string Source() const = 0;
  // Issues the reward through the command facade.
  virtual void GrantReward(engine::World& world) = 0;
  // Once the advert ended.
  virtual void OnComplete(engine::World& world, bool isSuccess);
};

class EnergyRewardContext final : public RewardContext {
 public:
  std::string Source() const override { return std::string(VideoRewardName(VideoReward::Energy)); }
  // Energy by advert while advert recovery points are left.
  void GrantReward(engine::World& world) override;
};

class AdsNpcRewardContext final : public RewardContext {
 public:
  std::string Source() const override { return std::string(VideoRewardName(VideoReward::AdsNpc)); }
  void GrantReward(engine::World& world) override;
};

class RevivalTraderRewardContext final : public RewardContext {
 public:
  std::string Source() const override { return std::string(VideoRewardName(VideoReward::RevivalTraderNpc)); }
  void GrantReward(engine::World& world) override;
};

class ShopResourceRewardContext final : public RewardContext {
 public:
  explicit ShopResourceRewardContext(const ShopResource& shopResource) : _shopResource(&shopResource) {}
  std::string Source() const override { return std::string(VideoRewardName(VideoReward::ShopResource)); }
  void GrantReward(engine::World& world) override;
  // Pushes ShopResourceAdWatched.
  void OnComplete(engine::World& world, bool isSuccess) override;

 private:
  const ShopResource* _shopResource;
};

// The caller grants its own reward: the callback hears whether it was received.
class RelayRewardContext final : public RewardContext {
 public:
  RelayRewardContext(std::function<void(bool)> callBack, std::string source)
      : _callBack(std::move(callBack)), _source(std::move(source)) {}
  std::string Source() const override { return _source; }
  void GrantReward(engine::World&) override {}
  void OnComplete(engine::World& world, bool isSuccess) override;

 private:
  std::function<void(bool)> _callBack;
  std::string _source;
};

class AdvertisementManager final : public SingletonComponent<AdvertisementManager> {
 public:
  static constexpr std::string_view log = "Ads[AdvertisementManager]";

  AdvertisementManager() = default;
  AdvertisementManager(const AdvertisementManager& original);
  ~AdvertisementManager() override;

  void Initialize();
  bool IsDefaultRewardedPlacementReady() const;
  bool IsDefaultInterstitialPlacementReady() const;
  bool IsRewardedPlacementReady(const std::string& placementId) const;
  bool IsInterstitialPlacementReady(const std::string& placementId) const;
  // std::out_of_range for a reward without a context of its own (ShopResource among them),
  // before any hook runs.
  void ShowRewarded(VideoReward rewardType, const std::string& placementId);
  void ShowRewarded(std::function<void(bool)> callBack, const std::string& source, const std::string& placementId);
  // std::invalid_argument "only for shop ads shop resources" for a resource without Ads.
  void ShowRewardedForShopResource(const ShopResource& shopResource, const std::string& placementId);
  void ShowInterstitial(std::function<void(bool)> callback, const std::string& placementId);
  // The rewarded flow's outcome: whether the back end started a show.
  async::Task<bool> ShowRewardedAsync(std::function<void(bool)> callBack, const std::string& source,
                                      const std::string& placementId);

  void RegisterPreAdHandler(IPreAdHandler& handler);
  void UnregisterPreAdHandler(IPreAdHandler& handler);
  void RegisterPostAdHandler(IPostAdHandler& handler);
  void UnregisterPostAdHandler(IPostAdHandler& handler);

  // The back end; the one made at start unless a test put its own.
  IAdvertisementImplementation* Advertisement() const { return advertisement.get(); }
  void SetAdvertisement(std::shared_ptr<IAdvertisementImplementation> implementation) {
    advertisement = std::move(implementation);
  }

 protected:
  void OnAwake() override;
  void Start() override;
  void OnReleaseResource() override;

 private:
  using Self = engine::Ref<AdvertisementManager>;
  template <class Handler>
  struct HookList {
    std::vector<Handler*> Handlers;
    std::uint64_t Version = 0;  // changes with every register and unregister
    void Add(Handler& handler) {
      Handlers.push_back(&handler);
      ++Version;
    }
    // The first equal entry.
    void Remove(Handler& handler) {
      if (const auto it = std::find(Handlers.begin(), Handlers.end(), &handler); it != Handlers.end()) {
        Handlers.erase(it);
        ++Version;
      }
    }
  };
  // Each hook is awaited before the next is called; a list changed meanwhile ends the walk.
  template <class Handler, class Call>
  static async::Task<void> Walk(Self self, HookList<Handler> AdvertisementManager::*list, AdvertisementShownContext ctx,
                                Call call);

  // The flows hold the manager by handle: one that went meanwhile ends the flow canceled.
  static async::Task<bool> ShowRewardedInternalAsync(Self self, std::shared_ptr<RewardContext> context, std::string placementId);
  static async::Task<void> OnRewardedCallback(Self self, ShowRewardedResult result, std::shared_ptr<RewardContext> context,
                                              std::string placementId);
  static async::Task<void> ShowInterstitialInternalAsync(Self self, std::function<void(bool)> callback, std::string placementId);
  static async::Task<void> OnInterstitialComplete(Self self, bool success, std::function<void(bool)> callback,
                                                  std::string placementId);
  static async::Task<void> NotifyPreAdHandlers(Self self, AdType adType, std::string placementId);
  static async::Task<void> NotifyPostAdHandlers(Self self, AdType adType, std::string placementId);
  static AdvertisementManager& Live(const Self& self);
  IAdvertisementImplementation& Backend() const;

  std::shared_ptr<IAdvertisementImplementation> advertisement;
  HookList<IPreAdHandler> _preAdHandlers;
  HookList<IPostAdHandler> _postAdHandlers;
  std::shared_ptr<void> shellLink_;
};

}  // namespace cairn::client
