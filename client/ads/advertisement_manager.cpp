/*
 * Shows rewarded and interstitial adverts through a back end and passes the outcome to the game.
 * For a rewarded advert the pre hooks are awaited, the back end shows it, and its completion
 * enters OnRewardedCallback, which in a later frame grants the reward, completes the context,
 * pushes an event and awaits the post hooks. An interstitial also has hooks on both sides, but no
 * context, event or wait for a frame. The coroutines hold a Self handle and look the manager up
 * again after suspending, so one that is gone by then ends them with OperationCanceledError.
 */
#include "client/ads/advertisement_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "client/ads/service_advertisement.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/shell_links.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"

namespace cairn::client {

namespace {

// Throws rather than returning null, so the grants below can use the result unchecked; without an
// initialized game core no reward is given.
Commands& FacadeOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("an advert reward needs a running game");
  return core->SharedLogicCommands();
}

// What the shell's dialogs see of the manager: calls reach it while it lives.
class ShellLink final : public ui::IAdvertisementManager {
 public:
  explicit ShellLink(AdvertisementManager& manager) : manager_(&manager) {}
  void ShowRewarded(VideoReward kind, const std::string& placementId) override {
    if (AdvertisementManager* live = manager_.Get()) live->ShowRewarded(kind, placementId);
  }

 private:
  // The link is shared with the world and may outlast the manager; Get then gives null and the
  // call is dropped silently.
  engine::Ref<AdvertisementManager> manager_;
};

// Thrown by Walk when a hook list changes while its hooks are being awaited.
constexpr std::string_view kListChanged = "Collection was modified; enumeration operation may not execute.";

}  // namespace

std::string_view VideoRewardName(VideoReward reward) {
  switch (reward) {
    case VideoReward::Energy: return "Energy";
    case VideoReward::AdsNpc: return "AdsNpc";
    case VideoReward::ShopResource: return "ShopResource";
    case VideoReward::RevivalTraderNpc: return "RevivalTraderNpc";
  }
  // Reached only by a value outside the four enumerators, for example one cast from an integer.
  return "Energy";
}

// ---- the reward contexts ----

void RewardContext::OnComplete(engine::World&, bool) {}

// The arrow reads the module's state and the dot runs its command. Without recovery points nothing
// is added, and since GrantReward returns nothing, the completion steps after it still report the
// reward as received.
void EnergyRewardContext::GrantReward(engine::World& world) {
  Commands& commands = FacadeOf(world);
  if (MemberOf<EnergyModuleCmd>(commands)->HasAdRecoveryPoints()) MemberOf<EnergyModuleCmd>(commands).AddEnergyByAd();
}

void AdsNpcRewardContext::GrantReward(engine::World& world) {
  Commands& commands = FacadeOf(world);
  if (MemberOf<AdsNpcModuleCmd>(commands)->CanWatch()) MemberOf<AdsNpcModuleCmd>(commands).ProceedAdsWatched();
}

// Unlike the energy and ads NPC grants, this one tests no condition before running its command.
void RevivalTraderRewardContext::GrantReward(engine::World& world) {
  MemberOf<RevivalTraderModuleCmd>(FacadeOf(world)).ProcessAdsUse();
}

// Buys by the resource's Id; the purchase's result is dropped, so a refusal does not reach
// OnComplete.
void ShopResourceRewardContext::GrantReward(engine::World& world) {
  (void)MemberOf<ShopModuleCmd>(FacadeOf(world)).PurchaseForAds(_shopResource->Id);
}

// Runs for unrewarded adverts too, with isSuccess false. The event carries a pointer to the
// resource, not a copy of it.
void ShopResourceRewardContext::OnComplete(engine::World& world, bool isSuccess) {
  if (GameCore* core = GameCore::Instance(world); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(ShopResourceAdWatched{_shopResource, isSuccess});
  }
}

// An empty callback is allowed: the advert then runs with nobody told through this path.
void RelayRewardContext::OnComplete(engine::World&, bool isSuccess) {
  if (_callBack) _callBack(isSuccess);
}

// ---- the manager ----

AdvertisementManager::AdvertisementManager(const AdvertisementManager& original) : SingletonComponent(original) {}

AdvertisementManager::~AdvertisementManager() = default;

// The same link is kept in shellLink_, so that OnReleaseResource can tell whether the world still
// holds this manager's link.
void AdvertisementManager::OnAwake() {
  auto link = std::make_shared<ShellLink>(*this);
  shellLink_ = link;
  ui::SetAdvertisementManager(GetWorld(), std::move(link));
}

void AdvertisementManager::Start() {
  // A back end set before Start is kept; the service one is only the fallback. Until one is set,
  // Backend throws.
  if (!advertisement) advertisement = std::make_shared<ServiceAdvertisement>(GetWorld());
  Initialize();
}

void AdvertisementManager::OnReleaseResource() {
  // Clears the world's entry only if it is still this manager's own link; otherwise a manager that
  // registered later would lose its link when this one is released.
  if (shellLink_ && ui::FindAdvertisementManager(GetWorld()) == shellLink_.get()) ui::SetAdvertisementManager(GetWorld(), nullptr);
  shellLink_.reset();
}

IAdvertisementImplementation& AdvertisementManager::Backend() const {
  if (!advertisement) throw std::logic_error("the advert manager has not started: no back end yet");
  return *advertisement;
}

void AdvertisementManager::Initialize() { Backend().Initialize(); }
bool AdvertisementManager::IsDefaultRewardedPlacementReady() const { return Backend().IsDefaultRewardedPlacementReady(); }
bool AdvertisementManager::IsDefaultInterstitialPlacementReady() const {
  return Backend().IsDefaultInterstitialPlacementReady();
}
bool AdvertisementManager::IsRewardedPlacementReady(const std::string& placementId) const {
  return Backend().IsRewardedPlacementReady(placementId);
}
bool AdvertisementManager::IsInterstitialPlacementReady(const std::string& placementId) const {
  return Backend().IsInterstitialPlacementReady(placementId);
}

// ShopResource falls into the default branch, because its context needs a resource that this
// signature cannot carry; ShowRewardedForShopResource serves that kind. The throw reaches the
// caller directly, as this function is no coroutine, while the task started at the end is dropped
// along with its result.
void AdvertisementManager::ShowRewarded(VideoReward rewardType, const std::string& placementId) {
  std::shared_ptr<RewardContext> context;
  switch (rewardType) {
    case VideoReward::Energy: context = std::make_shared<EnergyRewardContext>(); break;
    case VideoReward::AdsNpc: context = std::make_shared<AdsNpcRewardContext>(); break;
    case VideoReward::RevivalTraderNpc: context = std::make_shared<RevivalTraderRewardContext>(); break;
    default:
      throw std::out_of_range("rewardType: " + std::to_string(static_cast<int>(rewardType)) +
                              " has no reward context");
  }
  (void)ShowRewardedInternalAsync(this, std::move(context), placementId);
}

void AdvertisementManager::ShowRewarded(std::function<void(bool)> callBack, const std::string& source,
                                        const std::string& placementId) {
  (void)ShowRewardedInternalAsync(this, std::make_shared<RelayRewardContext>(std::move(callBack), source), placementId);
}

// The task's bool is what the back end's ShowRewarded returned; whether the reward was received
// comes separately, through callBack.
async::Task<bool> AdvertisementManager::ShowRewardedAsync(std::function<void(bool)> callBack, const std::string& source,
                                                          const std::string& placementId) {
  return ShowRewardedInternalAsync(this, std::make_shared<RelayRewardContext>(std::move(callBack), source), placementId);
}

void AdvertisementManager::ShowRewardedForShopResource(const ShopResource& shopResource, const std::string& placementId) {
  // Checked before the coroutine is created, so the caller gets the exception at once and no hook
  // has run.
  if (!shopResource.Ads) throw std::invalid_argument("only for shop ads shop resources");
  (void)ShowRewardedInternalAsync(this, std::make_shared<ShopResourceRewardContext>(shopResource), placementId);
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& placementId) {
  (void)ShowInterstitialInternalAsync(this, std::move(callback), placementId);
}

// Call it again after every co_await instead of keeping the reference: the manager can be
// destroyed while a coroutine is suspended.
AdvertisementManager& AdvertisementManager::Live(const Self& self) {
  AdvertisementManager* live = self.Get();
  if (live == nullptr) throw async::OperationCanceledError();
  return *live;
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// suspension; references to a caller's temporaries would dangle.
async::Task<bool> AdvertisementManager::ShowRewardedInternalAsync(Self self, std::shared_ptr<RewardContext> context,
                                                                  std::string placementId) {
  co_await NotifyPreAdHandlers(self, AdType::Rewarded, placementId);
  AdvertisementManager& manager = Live(self);
  // The context is copied into the completion, not moved, since context->Source() is still needed
  // in the return below. The copy keeps the context alive until the back end reports.
  auto completion = [self, context, placementId](bool isRewardReceived) {
    (void)OnRewardedCallback(self, ShowRewardedResult{true, isRewardReceived}, context, placementId);
  };
  co_return manager.Backend().ShowRewarded(std::move(completion), context->Source(), placementId);
}

async::Task<void> AdvertisementManager::OnRewardedCallback(Self self, ShowRewardedResult result,
                                                           std::shared_ptr<RewardContext> context, std::string placementId) {
  // The back end may call from its own notification: rewards, the completion and the event
  // come in a frame update on the main thread.
  co_await Live(self).GetWorld().MainThread().Loop().NextFrame();
  // The manager is looked up afresh after the frame wait. If it has gone, Live throws here, and
  // neither the reward nor OnComplete follows.
  engine::World& world = Live(self).GetWorld();
  // The grant comes first, so listeners to OnComplete and the event see the game with the reward
  // applied. A grant that throws skips both of them and the post hooks.
  if (result.IsRewardReceived) context->GrantReward(world);
  context->OnComplete(world, result.IsRewardReceived);
  if (GameCore* core = GameCore::Instance(world); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(ShowAdsCompleteEvent{context->Source(), result.IsRewardReceived});
  }
  // The completion above passes IsShown as true even for an unrewarded advert, so the post hooks
  // run then as well.
  if (result.IsShown) co_await NotifyPostAdHandlers(self, AdType::Rewarded, placementId);
}

async::Task<void> AdvertisementManager::ShowInterstitialInternalAsync(Self self, std::function<void(bool)> callback,
                                                                      std::string placementId) {
  co_await NotifyPreAdHandlers(self, AdType::Interstitial, placementId);
  auto completion = [self, callback, placementId](bool success) {
    (void)OnInterstitialComplete(self, success, callback, placementId);
  };
  Live(self).Backend().ShowInterstitial(std::move(completion), placementId);
}

// The order differs from the rewarded path: the post hooks finish before the callback runs, and a
// hook that throws keeps the callback from being called. After a failure the hooks are skipped and
// the callback gets false directly.
async::Task<void> AdvertisementManager::OnInterstitialComplete(Self self, bool success, std::function<void(bool)> callback,
                                                               std::string placementId) {
  if (success) co_await NotifyPostAdHandlers(self, AdType::Interstitial, placementId);
  if (callback) callback(success);
}

// Awaits the hooks one at a time in list order. The member pointer, not a list reference, is
// passed so that the list is reached through Live on each turn. ctx and call are held by value in
// this frame, which keeps the reference given to a hook valid while it is suspended.
template <class Handler, class Call>
async::Task<void> AdvertisementManager::Walk(Self self, HookList<Handler> AdvertisementManager::*list,
                                             AdvertisementShownContext ctx, Call call) {
  const std::uint64_t version = (Live(self).*list).Version;
  for (std::size_t i = 0;; ++i) {
    HookList<Handler>& hooks = Live(self).*list;
    // Tested before the end check, so a change during the last hook is caught too: with two hooks,
    // one that alters Version during the second throws at i = 2 instead of ending the walk.
    if (hooks.Version != version) throw std::logic_error(std::string(kListChanged));
    if (i >= hooks.Handlers.size()) break;
    co_await call(*hooks.Handlers[i], ctx);
  }
}

// Not a coroutine itself: it hands back Walk's task, with the list and the hook method to call
// filled in.
async::Task<void> AdvertisementManager::NotifyPreAdHandlers(Self self, AdType adType, std::string placementId) {
  return Walk(std::move(self), &AdvertisementManager::_preAdHandlers, AdvertisementShownContext(adType, std::move(placementId)),
              [](IPreAdHandler& hook, const AdvertisementShownContext& ctx) { return hook.OnPreAdShown(ctx); });
}

async::Task<void> AdvertisementManager::NotifyPostAdHandlers(Self self, AdType adType, std::string placementId) {
  return Walk(std::move(self), &AdvertisementManager::_postAdHandlers, AdvertisementShownContext(adType, std::move(placementId)),
              [](IPostAdHandler& hook, const AdvertisementShownContext& ctx) { return hook.OnPostAdShown(ctx); });
}

// The walk dereferences the listed handlers later, so a handler must stay alive until it is
// unregistered, and registering or unregistering from within a hook of the same list disturbs the
// walk in progress.
void AdvertisementManager::RegisterPreAdHandler(IPreAdHandler& handler) { _preAdHandlers.Add(handler); }
void AdvertisementManager::UnregisterPreAdHandler(IPreAdHandler& handler) { _preAdHandlers.Remove(handler); }
void AdvertisementManager::RegisterPostAdHandler(IPostAdHandler& handler) { _postAdHandlers.Add(handler); }
void AdvertisementManager::UnregisterPostAdHandler(IPostAdHandler& handler) { _postAdHandlers.Remove(handler); }

}  // namespace cairn::client
