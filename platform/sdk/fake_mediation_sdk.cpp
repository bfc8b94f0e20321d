#include "platform/sdk/fake_mediation_sdk.h"

#include <utility>

namespace cairn::sdk {

void FakeMediationSdk::SetSdkKey(const std::string& sdkKey) {
  // The key is the build's secret: the log notes only that one was given.
  Add("SetSdkKey", sdkKey.empty() ? "empty" : "given");
  sdkKey_ = sdkKey;
}

void FakeMediationSdk::InitializeSdk() {
  Add("InitializeSdk");
  if (!init_) {
    unscripted_({"InitializeSdk", ""});
    return;
  }
  answers_.After(init_->After, [this] {
    if (initialized_) initialized_();
  });
}

void FakeMediationSdk::SetExtraParameter(const std::string& key, const std::string& value) {
  Add("SetExtraParameter", key);
  extra_[key] = value;
}

MediationAdInfo FakeMediationSdk::Info(Kind kind, const std::string& adUnitId, double revenue) const {
  const auto network = network_.find(kind);
  return {adUnitId, kind == Kind::Rewarded ? "REWARDED" : "INTER", network != network_.end() ? network->second : "", revenue};
}

void FakeMediationSdk::Load(Kind kind, const std::string& adUnitId) {
  const std::string name = "Load" + std::string(KindName(kind));
  Add(name, adUnitId);
  const auto script = load_.find(kind);
  if (script == load_.end()) {
    unscripted_({name, adUnitId});
    answers_.After(Latency::AtOnce(), [this, kind, adUnitId] {
      if (const auto& failed = events_[kind].LoadFailed) failed(adUnitId, {-1, "Unspecified", "unscripted load"});
    });
    return;
  }
  const LoadAnswer answer = script->second;
  answers_.After(answer.After, [this, kind, adUnitId, answer] {
    if (answer.Ok) {
      ready_[kind].insert(adUnitId);
      network_[kind] = answer.NetworkName;
      if (const auto& loaded = events_[kind].Loaded) loaded(adUnitId, Info(kind, adUnitId, 0));
    } else if (const auto& failed = events_[kind].LoadFailed) {
      failed(adUnitId, {204, "NoFill", "no fill"});
    }
  });
}

bool FakeMediationSdk::IsReady(Kind kind, const std::string& adUnitId) {
  Add("Is" + std::string(KindName(kind)) + "Ready", adUnitId);
  return ready_[kind].contains(adUnitId);
}

void FakeMediationSdk::Show(Kind kind, const std::string& adUnitId) {
  const std::string name = "Show" + std::string(KindName(kind));
  Add(name, adUnitId);
  const bool wasReady = ready_[kind].erase(adUnitId) > 0;
  const auto script = show_.find(kind);
  if (script == show_.end()) unscripted_({name, adUnitId});
  if (script == show_.end() || !wasReady || script->second.Result == Outcome::DisplayFailed) {
    answers_.After(script != show_.end() ? script->second.After : Latency::AtOnce(), [this, kind, adUnitId] {
      if (const auto& failed = events_[kind].DisplayFailed) {
        failed(adUnitId, {-23, "FullscreenAdNotReady", "not shown"}, Info(kind, adUnitId, 0));
      }
    });
    return;
  }
  const ShowAnswer answer = script->second;
  answers_.After(answer.After, [this, kind, adUnitId, answer] {
    const MediationAdEvents events = events_[kind];
    const MediationAdInfo info = Info(kind, adUnitId, answer.Revenue);
    if (events.Displayed) events.Displayed(adUnitId, info);
    if (answer.Revenue > 0 && events.RevenuePaid) events.RevenuePaid(adUnitId, info);
    if (kind == Kind::Rewarded && answer.Result == Outcome::Rewarded && events.RewardReceived) {
      events.RewardReceived(adUnitId, {"reward", 1}, info);
    }
    if (events.Hidden) events.Hidden(adUnitId, info);
  });
}

}  // namespace cairn::sdk
