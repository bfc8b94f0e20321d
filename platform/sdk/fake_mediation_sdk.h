#pragma once
// The advert mediation SDK's scripted fake. It logs every call (Calls(), CallCount) and answers
// as scripted, after the scripted latency on an AnswerScheduler: the start (the "initialised"
// notification, reporting success or failure), each load (loaded or load failed; a banner's
// creation is its load) and each show (displayed, a click when scripted, the revenue when some
// is scripted, then the reward and hidden, hidden alone, or display failed). Answers are
// scripted per kind of unit, or per unit id where a test needs two units to differ. It keeps
// which units are ready: a load that answers loaded makes its unit ready, a show uses the
// readiness up, and a show of a unit that is not ready fails to display whatever was scripted.
// A banner shows while it is loaded (it reports no display of its own; a scripted banner show
// adds its click and revenue). A call no script answers is reported as unscripted and answered
// as failed (the start never reports).
//
//   sdk::FakeMediationSdk mediation(answers, test::FailTheTest());
//   mediation.ScriptInitialize({});
//   mediation.ScriptLoad(sdk::FakeMediationSdk::Kind::Rewarded, {.Ok = true});
//   mediation.ScriptShow(sdk::FakeMediationSdk::Kind::Rewarded, {.Result = sdk::FakeMediationSdk::Outcome::Rewarded});

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/fake_service_sdks.h"
#include "platform/sdk/mediation_sdk.h"
#include "platform/sdk/sdk_answers.h"

namespace cairn::sdk {

class FakeMediationSdk final : public IMediationSdk, public SdkCallLog {
 public:
  using Kind = MediationAdKind;
  enum class Outcome : std::uint8_t { Rewarded, ClosedWithoutReward, DisplayFailed };
  struct InitAnswer {
    bool Ok = true;  // false: the report says the start failed
    Latency After = Latency::AtOnce();
  };
  struct LoadAnswer {
    bool Ok = true;
    Latency After = Latency::AtOnce();
    std::string NetworkName = "FakeNetwork";
  };
  struct ShowAnswer {
    // Rewarded: a rewarded unit reports its reward; other kinds are simply closed.
    Outcome Result = Outcome::Rewarded;
    double Revenue = 0;  // above 0: a revenue notification
    Latency After = Latency::AtOnce();
    bool Clicked = false;  // a click notification after the display
    MediationReward Reward{"reward", 1};
    std::string Format{};  // the ad format the show's notifications name; empty: the kind's
  };
  // What the game asked of a banner.
  struct BannerState {
    MediationBannerPosition Position = MediationBannerPosition::BottomCenter;
    float Width = 0;
    std::string Placement;
    int Created = 0;
    bool Shown = false;
  };

  FakeMediationSdk(AnswerScheduler& answers, UnscriptedCall unscripted) : answers_(answers), unscripted_(std::move(unscripted)) {}

  void AddInitializedHandler(std::function<void(const MediationSdkConfiguration&)> initialized) override {
    initialized_.push_back(std::move(initialized));
  }
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void ShowMediationDebugger() override { Add("ShowMediationDebugger"); }

  Subscription AddAdEvents(Kind kind, MediationAdEvents events) override;
  void RemoveAdEvents(Subscription subscription) override { subscribers_.erase(subscription); }

  void LoadRewardedAd(const std::string& adUnitId) override { Load(Kind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) override { return IsReady(Kind::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement,
                      const std::optional<std::string>& customData) override {
    Show(Kind::Rewarded, adUnitId, placement, customData);
  }

  void LoadInterstitial(const std::string& adUnitId) override { Load(Kind::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) override { return IsReady(Kind::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId, const std::optional<std::string>& placement,
                        const std::optional<std::string>& customData) override {
    Show(Kind::Interstitial, adUnitId, placement, customData);
  }

  void LoadAppOpenAd(const std::string& adUnitId) override { Load(Kind::AppOpen, adUnitId); }
  bool IsAppOpenAdReady(const std::string& adUnitId) override { return IsReady(Kind::AppOpen, adUnitId); }
  void ShowAppOpenAd(const std::string& adUnitId) override { Show(Kind::AppOpen, adUnitId, std::nullopt, std::nullopt); }

  void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) override;
  void SetBannerWidth(const std::string& adUnitId, float width) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void ShowBanner(const std::string& adUnitId) override;

  void ScriptInitialize(InitAnswer answer) { init_ = answer; }
  // For every unit of the kind, or for one unit (which then takes no kind-wide answer).
  void ScriptLoad(Kind kind, LoadAnswer answer) { load_[{kind, ""}] = std::move(answer); }
  void ScriptLoad(Kind kind, const std::string& adUnitId, LoadAnswer answer) { load_[{kind, adUnitId}] = std::move(answer); }
  void ScriptShow(Kind kind, ShowAnswer answer) { show_[{kind, ""}] = std::move(answer); }
  void ScriptShow(Kind kind, const std::string& adUnitId, ShowAnswer answer) { show_[{kind, adUnitId}] = std::move(answer); }

  const std::string& SdkKey() const { return sdkKey_; }
  const std::map<std::string, std::string>& ExtraParameters() const { return extra_; }
  // The banner of the unit; none when it was never created.
  const BannerState* Banner(const std::string& adUnitId) const;
  std::size_t Subscribers(Kind kind) const;

 private:
  using Key = std::pair<Kind, std::string>;
  struct Subscriber {
    Kind For;
    MediationAdEvents Events;
  };
  static std::string_view KindName(Kind kind);
  static std::string_view FormatName(Kind kind);
  template <class Script>
  static const Script* Find(const std::map<Key, Script>& scripts, Kind kind, const std::string& adUnitId);
  // Calls the member of every subscription of the kind still present when its turn comes.
  template <class Member, class... Args>
  void Raise(Kind kind, Member member, const Args&... args);
  void Load(Kind kind, const std::string& adUnitId);
  bool IsReady(Kind kind, const std::string& adUnitId);
  void Show(Kind kind, const std::string& adUnitId, const std::optional<std::string>& placement,
            const std::optional<std::string>& customData);
  MediationAdInfo Info(Kind kind, const std::string& adUnitId, double revenue) const;

  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  std::vector<std::function<void(const MediationSdkConfiguration&)>> initialized_;
  std::string sdkKey_;
  std::map<std::string, std::string> extra_;
  std::optional<InitAnswer> init_;
  std::map<Key, LoadAnswer> load_;
  std::map<Key, ShowAnswer> show_;
  std::map<Subscription, Subscriber> subscribers_;
  Subscription nextSubscription_ = 1;
  std::set<Key> ready_;
  std::map<Key, std::string> network_;
  std::map<std::string, BannerState> banners_;
};

}  // namespace cairn::sdk
