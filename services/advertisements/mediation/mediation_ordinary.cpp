/*
 * Turns the SDK's advert events into awaitable loads, shows and reward outcomes for single units.
 * The provider hands out a requester per request, built on a reusable loader slot of the unit's
 * kind; the requester loads through that slot's wrapper and shows through the kind's shared show
 * wrapper. Events arrive per kind, so handlers compare the unit id before they act, and the first
 * matching outcome ends the subscription. Within a requester, Show has to come before Reward,
 * because Show creates the task that Reward waits for.
 */
#include "services/advertisements/mediation/mediation_ordinary.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "services/advertisements/mediation/mediation_banners.h"

namespace cairn::ads {

namespace {

using Response = Callback<MediationAdsShowResponse>;

// Pause between a finished load, show or reward and its answer to the caller. A load that finds
// its advert ready skips it.
constexpr std::chrono::milliseconds kSettle{100};
// Inside the editor the SDK answers at once; a second's wait lets a developer see the load.
constexpr std::chrono::milliseconds kEditorLoadWait{1000};

}  // namespace

// The subscription covers the whole kind, so handlers also hear of other units' loads and must
// filter by id. The caller keeps the returned subscription, as it is needed for the removal.
MediationSubscription MediationAdsKindLoader::AddLoadHandlers(MediationLoadHandlers handlers) {
  sdk::MediationAdEvents events;
  events.Loaded = std::move(handlers.OnAdLoaded);
  events.LoadFailed = std::move(handlers.OnAdFailedToLoad);
  return sdk_->AddAdEvents(kind_, std::move(events));
}

MediationSubscription MediationAdsKindShow::AddShowHandlers(MediationShowHandlers handlers) {
  sdk::MediationAdEvents events;
  events.Displayed = std::move(handlers.OnAdShown);
  events.DisplayFailed = std::move(handlers.OnAdFailedToShow);
  events.Clicked = std::move(handlers.OnAdClicked);
  events.Hidden = std::move(handlers.OnAdDismissed);
  events.RewardReceived = std::move(handlers.OnRewarded);
  return sdk_->AddAdEvents(kind_, std::move(events));
}

// Makes missing text distinct from given text, so callers need not treat an empty string as a
// value.
std::optional<std::string> MediationAdsKindShow::NoneIfEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// One load in flight: its result, and its handlers while they are subscribed.
struct MediationAdsLoaderWrapper::Pending {
  async::TaskCompletionSource<Callback<sdk::MediationAdInfo>> result;
  std::shared_ptr<IMediationAdsLoader> loader;
  async::CancellationToken token;
  MediationContext context;
  // Also marks the load as open: once it is empty, finish ignores further events.
  std::optional<MediationSubscription> subscription;

  // Clearing the subscription makes a second call do nothing, so cancellation and an SDK event may
  // both come through here.
  void Unsubscribe() {
    if (subscription) loader->RemoveLoadHandlers(*subscription);
    subscription.reset();
  }
};

// Raises OperationCanceledError when the token is cancelled; an SDK failure is answered as a
// failed result with the error's message. The coroutine owns the pending state and the handlers
// hold it weakly, so an event that comes after the load has ended finds nothing to change.
async::Task<Callback<sdk::MediationAdInfo>> MediationAdsLoaderWrapper::Load(MediationAdsUnitSettingsPtr adUnit,
                                                                             async::CancellationToken token) {
  auto pending = std::make_shared<Pending>();
  pending->loader = _adLoader;
  pending->token = token;
  pending->context = context_;
  const std::string unitId = adUnit->Id();

  // The token may be cancelled on a timer's thread: the handlers go on the main thread.
  async::MainLoop* loop = context_.Loop;
  async::CancellationRegistration registration = token.Register([loop, weak = std::weak_ptr<Pending>(pending)] {
    loop->Post([weak] {
      if (auto held = weak.lock()) {
        held->Unsubscribe();
        held->result.TrySetCanceled();
      }
    });
  });

  std::weak_ptr<Pending> weak = pending;
  // The first event closes the subscription and passes its outcome on; later ones stop at the test
  // above it. SetResult is started without being awaited, since an SDK handler cannot wait, and
  // its own shared pointer keeps the state alive during the editor's delay.
  auto finish = [weak](Callback<sdk::MediationAdInfo> outcome) {
    auto held = weak.lock();
    if (!held || !held->subscription) return;
    held->Unsubscribe();
    static_cast<void>(SetResult(held, std::move(outcome)));
  };
  MediationLoadHandlers handlers;
  // With units A and B of one kind loading together, both loads hear that A is loaded; only A's
  // may finish.
  handlers.OnAdLoaded = [finish, unitId](const std::string& adUnitId, const sdk::MediationAdInfo& info) {
    if (adUnitId == unitId) finish(Callback<sdk::MediationAdInfo>(true, info));
  };
  handlers.OnAdFailedToLoad = [finish, unitId](const std::string& adUnitId, const sdk::MediationError& error) {
    if (adUnitId == unitId) finish(Callback<sdk::MediationAdInfo>(false, {}, error.Message));
  };
  // Must precede LoadAd: finish drops outcomes while there is no subscription, so an SDK that
  // answers inside LoadAd would otherwise leave the load waiting.
  pending->subscription = _adLoader->AddLoadHandlers(std::move(handlers));

  // A banner load also needs the unit's banner settings, which the common loader interface does
  // not take, hence the cast. A loader of another type gets the plain load.
  if (adUnit->Type() == MediationAdsType::Banner) {
    if (auto* banner = dynamic_cast<MediationAdsBannerLoader*>(_adLoader.get())) {
      banner->LoadAd(unitId, adUnit->BannerSettings());
    } else {
      _adLoader->LoadAd(unitId);
    }
  } else {
    _adLoader->LoadAd(unitId);
  }

  // Keeps the caller from resuming within the frame of its own request. An answer that arrives
  // meanwhile is kept in the completion source.
  co_await loop->NextFrame();
  Callback<sdk::MediationAdInfo> loaded = co_await pending->result.GetTask();
  registration.Dispose();
  co_return loaded;
}

// Cancellation outranks the SDK's outcome: an advert that loaded successfully is still reported as
// cancelled if the token was cancelled before the result is set. The token is therefore tested
// both before and after the editor's delay.
async::Task<void> MediationAdsLoaderWrapper::SetResult(std::shared_ptr<Pending> pending,
                                                       Callback<sdk::MediationAdInfo> result) {
  if (pending->token.IsCancellationRequested()) {
    pending->result.TrySetCanceled();
    co_return;
  }
  if (pending->context.World != nullptr && pending->context.World->App().IsEditor()) {
    bool canceled = false;
    try {
      co_await pending->context.Loop->Delay(kEditorLoadWait, pending->token);
    } catch (const async::OperationCanceledError&) {
      canceled = true;
    }
    if (canceled) {
      pending->result.TrySetCanceled();
      co_return;
    }
  }
  if (pending->token.IsCancellationRequested()) {
    pending->result.TrySetCanceled();
  } else {
    pending->result.TrySetResult(std::move(result));
  }
}

namespace {

// The handlers of one show, while they are subscribed. The show is held weakly: its handlers
// sit in the SDK, which the show holds.
template <class State>
void Unsubscribe(State& state) {
  if (!state.subscription) return;
  // If the show object is already gone there is nothing to remove from, and just the subscription
  // is forgotten.
  if (auto show = state.show.lock()) show->RemoveShowHandlers(*state.subscription);
  state.subscription.reset();
}

struct ShowState {
  async::TaskCompletionSource<Response> result;
  std::weak_ptr<IMediationAdsShow> show;
  std::optional<MediationSubscription> subscription;
};

struct RewardState {
  async::TaskCompletionSource<Response> result;
  std::weak_ptr<IMediationAdsShow> show;
  std::optional<MediationSubscription> subscription;
  // Set by a click while the advert is open and handed on with the successful outcome.
  bool clicked = false;
  bool alwaysRewarded = false;
};

}  // namespace

// Finishes when the advert appears or fails to appear, not when it closes; how it ended is
// Reward's answer. The unit is read before the task is returned, so the handlers need only their
// copy of the id.
async::Task<Response> MediationShowWrapper::Show(const MediationAdsUnitSettings& adsUnit) {
  auto state = std::make_shared<ShowState>();
  state->show = _showHandler;
  const std::string unitId = adsUnit.Id();
  auto finish = [state](Response outcome) {
    if (!state->subscription) return;
    Unsubscribe(*state);
    state->result.TrySetResult(std::move(outcome));
  };
  MediationShowHandlers handlers;
  handlers.OnAdShown = [finish, unitId](const std::string& adUnitId, const sdk::MediationAdInfo&) {
    if (adUnitId == unitId) finish(Response(true));
  };
  handlers.OnAdFailedToShow = [finish, unitId](const std::string& adUnitId, const sdk::MediationError& error,
                                               const sdk::MediationAdInfo&) {
    if (adUnitId == unitId) finish(Response(false, {}, error.Message));
  };
  // Subscribed before the SDK is asked to show, because finish ignores events that arrive without
  // a subscription.
  state->subscription = _showHandler->AddShowHandlers(std::move(handlers));
  _showHandler->Show(unitId, adsUnit.PlacementId(), {});
  return state->result.GetTask();
}

// Shows nothing itself; it listens for how the advert ends and must be subscribed before the show
// starts. The first of reward, dismissal and failed show decides. A reward followed by the close
// counts as rewarded, and the answer comes at the reward, without waiting for the close.
async::Task<Response> MediationShowWrapper::Reward(const MediationAdsUnitSettings& adsUnit) {
  auto state = std::make_shared<RewardState>();
  state->show = _showHandler;
  state->alwaysRewarded = _showHandler->IsAlwaysRewarded();
  const std::string unitId = adsUnit.Id();
  auto finish = [state](Response outcome, sdk::MediationReward reward) {
    if (!state->subscription) return;
    Unsubscribe(*state);
    if (!outcome.IsSuccess()) {
      state->result.TrySetResult(Response(false, {}, outcome.Error()));
      return;
    }
    // For kinds that count as rewarded by being shown, a reward that IsValid rejects is replaced
    // by one unit of BaseProductLabel. For other kinds it is passed on unchanged, which lets the
    // caller see that nothing was earned.
    if (state->alwaysRewarded && !MediationAdsShowResponse::IsValid(reward)) {
      reward = sdk::MediationReward{std::string(BaseProductLabel), 1};
    }
    state->result.TrySetResult(Response(true, MediationAdsShowResponse(reward, state->clicked)));
  };
  MediationShowHandlers handlers;
  // A click is noted without ending the wait. Clicks after the outcome are not counted, since the
  // subscription is gone by then.
  handlers.OnAdClicked = [state, unitId](const std::string& adUnitId, const sdk::MediationAdInfo&) {
    if (adUnitId == unitId) state->clicked = true;
  };
  handlers.OnAdFailedToShow = [finish, unitId](const std::string& adUnitId, const sdk::MediationError& error,
                                               const sdk::MediationAdInfo&) {
    if (adUnitId == unitId) finish(Response(false, {}, error.Message), {});
  };
  // A close that arrives before a reward means none was given, expressed as an empty label and
  // amount 0.
  handlers.OnAdDismissed = [finish, unitId](const std::string& adUnitId, const sdk::MediationAdInfo&) {
    if (adUnitId == unitId) finish(Response(true), sdk::MediationReward{"", 0});
  };
  handlers.OnRewarded = [finish, unitId](const std::string& adUnitId, const sdk::MediationReward& reward,
                                         const sdk::MediationAdInfo&) {
    if (adUnitId != unitId) return;
    // A reward event counts even when the SDK leaves its details blank: an empty label with amount
    // 0 becomes BaseProductLabel with 1, while "coins" with 5 stays as it is.
    sdk::MediationReward given = reward;
    if (given.Label.empty()) given.Label = std::string(BaseProductLabel);
    given.Amount = std::max(given.Amount, 1);
    finish(Response(true), std::move(given));
  };
  state->subscription = _showHandler->AddShowHandlers(std::move(handlers));
  return state->result.GetTask();
}

MediationAdsOrdinaryRequester::MediationAdsOrdinaryRequester(MediationAdsUnitSettingsPtr unitSettings,
                                                             std::shared_ptr<MediationAdsLoaderWrapper> loader,
                                                             std::shared_ptr<MediationShowWrapper> showHandler,
                                                             MediationContext context)
    : _unitSettings(std::move(unitSettings)),
      _loader(std::move(loader)),
      _showHandler(std::move(showHandler)),
      context_(std::move(context)) {}

void MediationAdsOrdinaryRequester::Log(const std::string& line) const {
  if (context_.World != nullptr) context_.World->Log().Log(std::string(log) + line);
}

// An advert that is already loaded is answered at once, without a new SDK request. A cancelled
// load leaves as an exception, so neither the closing log line nor the settle pause follows it.
async::Task<Callback<bool>> MediationAdsOrdinaryRequester::Load(async::CancellationToken ct) {
  // The provider may release the requester while this coroutine is suspended; the extra hold keeps
  // its members valid until the end. Show and Reward do the same.
  const auto keep = shared_from_this();
  const bool loaded = _loader->IsLoaded(*_unitSettings);
  Log(loaded ? " True" : " False");
  if (loaded) co_return Callback<bool>(true, true);
  Log(" Load > " + _unitSettings->Id());
  const Callback<sdk::MediationAdInfo> result = co_await _loader->Load(_unitSettings, ct);
  Log(" Load < " + _unitSettings->Id() + " " + result.ToString());
  co_await context_.Loop->Delay(kSettle);
  // Data: another try is allowed.
  co_return Callback<bool>(result.IsSuccess(), true, result.Error());
}

async::Task<Response> MediationAdsOrdinaryRequester::Show() {
  const auto keep = shared_from_this();
  Log(" Show > " + _unitSettings->Id());
  // The outcome's handlers are subscribed before the SDK is asked to show.
  _rewardTask = _showHandler->Reward(*_unitSettings);
  // Success here means the advert is on screen. If the display fails, the same SDK event also
  // finishes the reward task, with the same message.
  const Response result = co_await _showHandler->Show(*_unitSettings);
  Log(" Show < " + _unitSettings->Id() + " " + result.ToString());
  co_await context_.Loop->Delay(kSettle);
  co_return result;
}

// Waits for the outcome of the preceding Show. Without one there is no task to wait for, and the
// answer is a failure rather than an endless wait.
async::Task<Response> MediationAdsOrdinaryRequester::Reward() {
  const auto keep = shared_from_this();
  Log(" Reward > " + _unitSettings->Id());
  if (!_rewardTask) co_return Response(false, {}, "Not shown");
  const Response result = co_await *_rewardTask;
  Log(" Reward < " + _unitSettings->Id() + " " + result.ToString());
  co_await context_.Loop->Delay(kSettle);
  co_return result;
}

// Answers failed at once and leaves a running load or show untouched. A load is ended through the
// token given to Load.
async::Task<Response> MediationAdsOrdinaryRequester::Cancel() {
  return async::FromResult(Response(false, {}, "Not supported"));
}

// Each kind gets one SDK loader and one show wrapper, shared by its requesters. The loader slots
// start empty and are added on demand.
MediationAdsOrdinaryProvider::MediationAdsOrdinaryProvider(MediationContext context) : context_(std::move(context)) {
  const auto& sdk = context_.Sdk;
  _interstitial.loader = std::make_shared<MediationAdsInterstitialLoader>(sdk);
  _interstitial.showHandler = std::make_shared<MediationShowWrapper>(std::make_shared<MediationAdsInterstitialShow>(sdk));
  _rewarded.loader = std::make_shared<MediationAdsRewardedLoader>(sdk);
  _rewarded.showHandler = std::make_shared<MediationShowWrapper>(std::make_shared<MediationAdsRewardedShow>(sdk));
  _appOpen.loader = std::make_shared<MediationAdsAppOpenLoader>(sdk);
  _appOpen.showHandler = std::make_shared<MediationShowWrapper>(std::make_shared<MediationAdsAppOpenShow>(sdk));
  _banner.loader = std::make_shared<MediationAdsBannerLoader>(sdk);
  _banner.showHandler = std::make_shared<MediationShowWrapper>(std::make_shared<MediationAdsBannerShow>(sdk));
}

// A null unit is looked up as kind 0. A kind without a case falls out of the switch and raises
// std::invalid_argument.
std::shared_ptr<MediationAdsOrdinaryProvider::Requester> MediationAdsOrdinaryProvider::CreateRequester(
    const MediationAdsUnitSettingsPtr& request) {
  const MediationAdsType type = request ? request->Type() : static_cast<MediationAdsType>(0);
  switch (type) {
    case MediationAdsType::AppOpen: return GetOrCreate(request, _appOpen);
    case MediationAdsType::Interstitial: return GetOrCreate(request, _interstitial);
    case MediationAdsType::Rewarded: return GetOrCreate(request, _rewarded);
    case MediationAdsType::Banner: return GetOrCreate(request, _banner);
  }
  throw std::invalid_argument("Unmatched advert kind: " + MediationAdsTypeName(type));
}

// Reuses the first slot without a requester and adds one only when all are taken. With two
// requests open there are two slots; when the first is released, a third request takes its place
// and the count stays at two. The loader wrapper stays with the slot, while the requester is new
// for each request.
std::shared_ptr<MediationAdsOrdinaryProvider::Requester> MediationAdsOrdinaryProvider::GetOrCreate(
    const MediationAdsUnitSettingsPtr& request, KindSet& set) {
  std::shared_ptr<RequestLoader> free;
  for (const auto& candidate : set.requestLoaders) {
    if (!candidate->requester) {
      free = candidate;
      break;
    }
  }
  if (!free) {
    free = std::make_shared<RequestLoader>();
    free->Loader = std::make_shared<MediationAdsLoaderWrapper>(set.loader, context_);
    // Both lists share the same slot object, so a release found through the common list also frees
    // it in the kind's list.
    set.requestLoaders.push_back(free);
    _allRequestLoaders.push_back(free);
  }
  free->requester = std::make_shared<MediationAdsOrdinaryRequester>(request, free->Loader, set.showHandler, context_);
  return free->requester;
}

// Empties the slot but keeps it and its loader for the next request. An unknown requester is
// ignored, and one still in the middle of a call lives on through its own hold.
void MediationAdsOrdinaryProvider::ReleaseRequester(const std::shared_ptr<Requester>& requester) {
  for (const auto& held : _allRequestLoaders) {
    if (held->requester == requester) {
      held->requester.reset();
      return;
    }
  }
}

// Both sets of lists have to be cleared, since each keeps the slots alive. The kinds' loaders and
// show wrappers remain, so a later CreateRequester starts again with new slots.
void MediationAdsOrdinaryProvider::Dispose() {
  _interstitial.requestLoaders.clear();
  _rewarded.requestLoaders.clear();
  _appOpen.requestLoaders.clear();
  _banner.requestLoaders.clear();
  _allRequestLoaders.clear();
}

}  // namespace cairn::ads
