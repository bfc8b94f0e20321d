#pragma once
// The advert mediation SDK's scripted fake. It logs every call (Calls(), CallCount) and answers
// as scripted, after the scripted latency on an AnswerScheduler: the start (the "initialised"
// notification), each load (loaded or load failed) and each show (displayed, then the revenue
// when some is scripted, then the reward and hidden, hidden alone, or display failed). It keeps
// which units are ready: a load that answers loaded makes its unit ready, a show uses the
// readiness up, and a show of a unit that is not ready fails to display whatever was scripted.
// A call no script answers is reported as unscripted and answered as failed (the start never
// reports initialised).
//
//   sdk::FakeMediationSdk mediation(answers, test::FailTheTest());
//   mediation.ScriptInitialize({});
//   mediation.ScriptLoad(sdk::FakeMediationSdk::Kind::Rewarded, {.Ok = true});
//   mediation.ScriptShow(sdk::FakeMediationSdk::Kind::Rewarded, {.Result = sdk::FakeMediationSdk::Outcome::Rewarded});

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/sdk/fake_service_sdks.h"
#include "platform/sdk/mediation_sdk.h"
#include "platform/sdk/sdk_answers.h"

namespace cairn::sdk {

class FakeMediationSdk final : public IMediationSdk, public SdkCallLog {
 public:
  enum class Kind : std::uint8_t { Rewarded, Interstitial };
  enum class Outcome : std::uint8_t { Rewarded, ClosedWithoutReward, DisplayFailed };
  struct InitAnswer {
    Latency After = Latency::AtOnce();
  };
  struct LoadAnswer {
    bool Ok = true;
    Latency After = Latency::AtOnce();
    std::string NetworkName = "FakeNetwork";
  };
  struct ShowAnswer {
    // Rewarded: a rewarded unit reports its reward; an interstitial is simply closed.
    Outcome Result = Outcome::Rewarded;
    double Revenue = 0;  // above 0: a revenue notification
    Latency After = Latency::AtOnce();
  };

  FakeMediationSdk(AnswerScheduler& answers, UnscriptedCall unscripted) : answers_(answers), unscripted_(std::move(unscripted)) {}

  void SetInitializedHandler(std::function<void()> initialized) override { initialized_ = std::move(initialized); }
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void ShowMediationDebugger() override { Add("ShowMediationDebugger"); }

  void SetRewardedEvents(MediationAdEvents events) override { events_[Kind::Rewarded] = std::move(events); }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(Kind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) override { return IsReady(Kind::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) override { Show(Kind::Rewarded, adUnitId); }

  void SetInterstitialEvents(MediationAdEvents events) override { events_[Kind::Interstitial] = std::move(events); }
  void LoadInterstitial(const std::string& adUnitId) override { Load(Kind::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) override { return IsReady(Kind::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) override { Show(Kind::Interstitial, adUnitId); }

  void ScriptInitialize(InitAnswer answer) { init_ = answer; }
  void ScriptLoad(Kind kind, LoadAnswer answer) { load_[kind] = std::move(answer); }
  void ScriptShow(Kind kind, ShowAnswer answer) { show_[kind] = answer; }

  const std::string& SdkKey() const { return sdkKey_; }
  const std::map<std::string, std::string>& ExtraParameters() const { return extra_; }

 private:
  static std::string_view KindName(Kind kind) { return kind == Kind::Rewarded ? "Rewarded" : "Interstitial"; }
  void Load(Kind kind, const std::string& adUnitId);
  bool IsReady(Kind kind, const std::string& adUnitId);
  void Show(Kind kind, const std::string& adUnitId);
  MediationAdInfo Info(Kind kind, const std::string& adUnitId, double revenue) const;

  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  std::function<void()> initialized_;
  std::string sdkKey_;
  std::map<std::string, std::string> extra_;
  std::optional<InitAnswer> init_;
  std::map<Kind, LoadAnswer> load_;
  std::map<Kind, ShowAnswer> show_;
  std::map<Kind, MediationAdEvents> events_;
  std::map<Kind, std::set<std::string>> ready_;
  std::map<Kind, std::string> network_;
};

}  // namespace cairn::sdk
