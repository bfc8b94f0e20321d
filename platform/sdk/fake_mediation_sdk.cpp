/*
 * Plays an ad mediation SDK from scripts: a script found by ad kind and unit decides how a load or
 * show ends, the scheduler decides when, and the outcome is raised as events to that kind's
 * subscribers. A successful load marks the unit ready and keeps its network name for later events.
 * A full-screen show uses that readiness up, so each one needs a load before it, while a banner
 * stays ready once loaded.
 */
#include "platform/sdk/fake_mediation_sdk.h"

#include <utility>

namespace cairn::sdk {

std::string_view FakeMediationSdk::KindName(Kind kind) {
  switch (kind) {
    case Kind::Rewarded: return "Rewarded";
    case Kind::Interstitial: return "Interstitial";
    case Kind::AppOpen: return "AppOpen";
    case Kind::Banner: return "Banner";
  }
  return "Unknown";
}

std::string_view FakeMediationSdk::FormatName(Kind kind) {
  switch (kind) {
    case Kind::Rewarded: return "REWARDED";
    case Kind::Interstitial: return "INTER";
    case Kind::AppOpen: return "APPOPEN";
    case Kind::Banner: return "BANNER";
  }
  return "";
}

// Prefers the unit's own script, then the kind's script that names no unit; null means unscripted.
// With one script for Rewarded in general and one for unit "a", "a" gets its own and "b" the
// general one. The pointer leads into the map, so callers copy the script before answering later.
template <class Script>
const Script* FakeMediationSdk::Find(const std::map<Key, Script>& scripts, Kind kind, const std::string& adUnitId) {
  if (const auto own = scripts.find({kind, adUnitId}); own != scripts.end()) return &own->second;
  if (const auto all = scripts.find({kind, ""}); all != scripts.end()) return &all->second;
  return nullptr;
}

// Collects the ids first and looks each up again before calling it, so handlers may add or remove
// subscriptions during the turn. If 1 and 2 subscribe and 1's handler removes 2, the second lookup
// misses and 2 is skipped. A subscription added meanwhile waits for the next event.
template <class Member, class... Args>
void FakeMediationSdk::Raise(Kind kind, Member member, const Args&... args) {
  std::vector<Subscription> turn;
  for (const auto& [id, subscriber] : subscribers_) {
    if (subscriber.For == kind) turn.push_back(id);
  }
  for (const Subscription id : turn) {
    const auto subscriber = subscribers_.find(id);
    if (subscriber == subscribers_.end()) continue;  // removed by an earlier handler
    // A copy: the handler may remove its own subscription.
    const auto handler = subscriber->second.Events.*member;
    if (handler) handler(args...);
  }
}

void FakeMediationSdk::SetSdkKey(const std::string& sdkKey) {
  // The key is the build's secret: the log notes only that one was given.
  Add("SetSdkKey", sdkKey.empty() ? "empty" : "given");
  sdkKey_ = sdkKey;
}

void FakeMediationSdk::InitializeSdk() {
  Add("InitializeSdk");
  if (!init_) {
    // Without a script the call is only reported: no initialized handler runs, not even with a
    // failure.
    unscripted_({"InitializeSdk", ""});
    return;
  }
  const bool ok = init_->Ok;
  answers_.After(init_->After, [this, ok] {
    // Iterates over a copy, so a handler that changes the list does not disturb the loop.
    const auto handlers = initialized_;
    for (const auto& handler : handlers) {
      if (handler) handler(MediationSdkConfiguration{ok});
    }
  });
}

void FakeMediationSdk::SetExtraParameter(const std::string& key, const std::string& value) {
  // Logs the key alone; the value is kept in the map.
  Add("SetExtraParameter", key);
  extra_[key] = value;
}

IMediationSdk::Subscription FakeMediationSdk::AddAdEvents(Kind kind, MediationAdEvents events) {
  const Subscription id = nextSubscription_++;
  subscribers_.emplace(id, Subscriber{kind, std::move(events)});
  return id;
}

std::size_t FakeMediationSdk::Subscribers(Kind kind) const {
  std::size_t count = 0;
  for (const auto& [id, subscriber] : subscribers_) count += subscriber.For == kind ? 1 : 0;
  return count;
}

MediationAdInfo FakeMediationSdk::Info(Kind kind, const std::string& adUnitId, double revenue) const {
  // The name stays after a show has used the ad up, so the show's own events still carry it. It is
  // empty until a load succeeds.
  const auto network = network_.find({kind, adUnitId});
  return {adUnitId, std::string(FormatName(kind)), network != network_.end() ? network->second : "", revenue};
}

void FakeMediationSdk::Load(Kind kind, const std::string& adUnitId) {
  const std::string name = "Load" + std::string(KindName(kind));
  Add(name, adUnitId);
  const LoadAnswer* script = Find(load_, kind, adUnitId);
  if (script == nullptr) {
    unscripted_({name, adUnitId});
    // Still answered as a failed load, so a caller waiting for an event gets one.
    answers_.After(Latency::AtOnce(), [this, kind, adUnitId] {
      Raise(kind, &MediationAdEvents::LoadFailed, adUnitId, MediationError{-1, "Unspecified", "unscripted load"});
    });
    return;
  }
  const LoadAnswer answer = *script;
  answers_.After(answer.After, [this, kind, adUnitId, answer] {
    if (answer.Ok) {
      // Marked ready before the event goes out, so a Loaded handler can show the ad at once. A
      // failed load leaves an earlier readiness in place.
      ready_.insert({kind, adUnitId});
      network_[{kind, adUnitId}] = answer.NetworkName;
      Raise(kind, &MediationAdEvents::Loaded, adUnitId, Info(kind, adUnitId, 0));
    } else {
      Raise(kind, &MediationAdEvents::LoadFailed, adUnitId, MediationError{204, "NoFill", "no fill"});
    }
  });
}

bool FakeMediationSdk::IsReady(Kind kind, const std::string& adUnitId) {
  Add("Is" + std::string(KindName(kind)) + "Ready", adUnitId);
  return ready_.contains({kind, adUnitId});
}

void FakeMediationSdk::Show(Kind kind, const std::string& adUnitId, const std::optional<std::string>& placement,
                            const std::optional<std::string>& customData) {
  const std::string name = "Show" + std::string(KindName(kind));
  std::string detail = adUnitId;
  if (placement) detail += " placement " + *placement;
  if (customData) detail += " data " + *customData;
  Add(name, detail);
  // Spent before the script is consulted, so a failed or unscripted show uses the ad up as well.
  // After one load, a second show finds nothing to erase and ends in DisplayFailed, even if
  // scripted to succeed.
  const bool wasReady = ready_.erase({kind, adUnitId}) > 0;
  const ShowAnswer* script = Find(show_, kind, adUnitId);
  if (script == nullptr) unscripted_({name, adUnitId});
  if (script == nullptr || !wasReady || script->Result == Outcome::DisplayFailed) {
    answers_.After(script != nullptr ? script->After : Latency::AtOnce(), [this, kind, adUnitId] {
      Raise(kind, &MediationAdEvents::DisplayFailed, adUnitId, MediationError{-23, "FullscreenAdNotReady", "not shown"},
            Info(kind, adUnitId, 0));
    });
    return;
  }
  const ShowAnswer answer = *script;
  answers_.After(answer.After, [this, kind, adUnitId, answer] {
    // One answer raises the whole sequence in this order. A Rewarded show with revenue 0.02, no
    // click and a Rewarded result gives Displayed, RevenuePaid, RewardReceived, Hidden; with
    // revenue 0, RevenuePaid is left out.
    MediationAdInfo info = Info(kind, adUnitId, answer.Revenue);
    if (!answer.Format.empty()) info.AdFormat = answer.Format;
    Raise(kind, &MediationAdEvents::Displayed, adUnitId, info);
    if (answer.Clicked) Raise(kind, &MediationAdEvents::Clicked, adUnitId, info);
    if (answer.Revenue > 0) Raise(kind, &MediationAdEvents::RevenuePaid, adUnitId, info);
    if (kind == Kind::Rewarded && answer.Result == Outcome::Rewarded) {
      Raise(kind, &MediationAdEvents::RewardReceived, adUnitId, answer.Reward, info);
    }
    Raise(kind, &MediationAdEvents::Hidden, adUnitId, info);
  });
}

void FakeMediationSdk::CreateBanner(const std::string& adUnitId, MediationBannerPosition position) {
  // Creating a unit's banner again reuses its entry: the width and placement set earlier stay, and
  // the count goes up.
  BannerState& banner = banners_[adUnitId];
  banner.Position = position;
  banner.Shown = false;
  ++banner.Created;
  // Drops the readiness of an earlier load, so the banner cannot be shown until the load started
  // below succeeds.
  ready_.erase({Kind::Banner, adUnitId});
  Add("CreateBanner", adUnitId + " at " + std::to_string(static_cast<int>(position)));
  Load(Kind::Banner, adUnitId);
}

void FakeMediationSdk::SetBannerWidth(const std::string& adUnitId, float width) {
  Add("SetBannerWidth", adUnitId + " " + std::to_string(width));
  banners_[adUnitId].Width = width;
}

void FakeMediationSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  Add("SetBannerPlacement", adUnitId + " " + placement);
  banners_[adUnitId].Placement = placement;
}

void FakeMediationSdk::ShowBanner(const std::string& adUnitId) {
  Add("ShowBanner", adUnitId);
  // Only a loaded banner is seen; the SDK reports no display of banners either way.
  if (!ready_.contains({Kind::Banner, adUnitId})) return;
  banners_[adUnitId].Shown = true;
  const ShowAnswer* script = Find(show_, Kind::Banner, adUnitId);
  // A banner show without a script is not reported; the banner counts as shown and raises no
  // events.
  if (script == nullptr) return;
  const ShowAnswer answer = *script;
  answers_.After(answer.After, [this, adUnitId, answer] {
    MediationAdInfo info = Info(Kind::Banner, adUnitId, answer.Revenue);
    if (!answer.Format.empty()) info.AdFormat = answer.Format;
    if (answer.Clicked) Raise(Kind::Banner, &MediationAdEvents::Clicked, adUnitId, info);
    if (answer.Revenue > 0) Raise(Kind::Banner, &MediationAdEvents::RevenuePaid, adUnitId, info);
  });
}

// Null for a unit no banner call has touched; setting a width or placement is enough to make an
// entry.
const FakeMediationSdk::BannerState* FakeMediationSdk::Banner(const std::string& adUnitId) const {
  const auto banner = banners_.find(adUnitId);
  return banner != banners_.end() ? &banner->second : nullptr;
}

}  // namespace cairn::sdk
