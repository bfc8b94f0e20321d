#pragma once
// An advert back end for the advert controllers' tests: one requester per unit cycle, whose
// load, show and reward answer as the test scripted them for the unit, each after a latency on
// the main loop's clock (so a fake clock moves them). A load watches its token and ends
// canceled when it fires. Every call is written to a log with the clock's time ("create U",
// "load U", "show U", "reward U", "cancel U", "release U"), and releases are counted per
// requester.
//
//   auto provider = std::make_shared<ScriptedAdsProvider>(mainLoop);
//   provider->ScriptLoad(unit, {2.0, Callback<bool>(true)});     // loads after 2 s
//   provider->ScriptShow(unit, {0.5, Callback<ScriptedAdResponse>(true, {"shown"})});
//
// A unit without a script loads at once, shows at once and rewards at once, each a success.
// Scripts are queues: each call takes the next step, and the last step stays for later calls.

#include <chrono>
#include <deque>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/main_loop.h"
#include "framework/services/callback.h"
#include "services/advertisements/controllers/ads_controller_provider.h"
#include "services/advertisements/controllers/ads_runtime.h"

namespace cairn::test {

// One advert unit, compared by identity through its pointer; its text form is its id.
struct ScriptedAdUnit {
  explicit ScriptedAdUnit(std::string id) : Id(std::move(id)) {}
  const std::string& ToString() const { return Id; }
  std::string Id;
};
using AdUnit = std::shared_ptr<ScriptedAdUnit>;
inline AdUnit MakeAdUnit(std::string id) { return std::make_shared<ScriptedAdUnit>(std::move(id)); }

struct ScriptedAdResponse {
  std::string Text;
  bool operator==(const ScriptedAdResponse&) const = default;
};

template <class TResult>
struct ScriptedAdStep {
  double Seconds = 0;  // latency on the loop's clock
  TResult Result;
  bool Throws = false;  // the call ends with an error (std::runtime_error "scripted failure")
};
using ScriptedLoad = ScriptedAdStep<Callback<bool>>;
using ScriptedShow = ScriptedAdStep<Callback<ScriptedAdResponse>>;

class ScriptedAdsProvider : public ads::IAndControllerProvider<AdUnit, ScriptedAdResponse> {
 public:
  using Requester = ads::IAdsControllerRequester<ScriptedAdResponse>;

  explicit ScriptedAdsProvider(async::MainLoop& loop, bool canShowMultiple = false, bool canCancelAfterShow = false)
      : loop_(loop), canShowMultiple_(canShowMultiple), canCancelAfterShow_(canCancelAfterShow) {}

  void ScriptLoad(const AdUnit& unit, std::vector<ScriptedLoad> steps) { loads_[unit.get()].assign(steps.begin(), steps.end()); }
  void ScriptShow(const AdUnit& unit, std::vector<ScriptedShow> steps) { shows_[unit.get()].assign(steps.begin(), steps.end()); }
  void ScriptReward(const AdUnit& unit, std::vector<ScriptedShow> steps) { rewards_[unit.get()].assign(steps.begin(), steps.end()); }

  bool CanShowMultiple() const override { return canShowMultiple_; }
  bool CanCancelAfterShow() const override { return canCancelAfterShow_; }
  std::shared_ptr<Requester> CreateRequester(const AdUnit& request) override {
    Note("create", request);
    auto requester = std::make_shared<ScriptedRequester>(*this, request);
    created_.push_back(requester);
    return requester;
  }
  void ReleaseRequester(const std::shared_ptr<Requester>& requester) override {
    auto* scripted = static_cast<ScriptedRequester*>(requester.get());
    ++scripted->Releases;
    Note("release", scripted->Unit);
  }

  std::vector<std::string> Calls() const {
    std::vector<std::string> texts;
    for (const auto& call : calls_) texts.push_back(call.first);
    return texts;
  }
  std::size_t Count(const std::string& call) const {
    std::size_t n = 0;
    for (const auto& c : calls_) n += c.first == call ? 1 : 0;
    return n;
  }
  // The loop clock's seconds at each such call, in order.
  std::vector<double> TimesOf(const std::string& call) const {
    std::vector<double> times;
    for (const auto& c : calls_) {
      if (c.first == call) times.push_back(c.second);
    }
    return times;
  }
  // How often each requester made so far was released, in the order they were made.
  std::vector<int> Releases() const {
    std::vector<int> counts;
    for (const auto& requester : created_) counts.push_back(requester->Releases);
    return counts;
  }

 private:
  class ScriptedRequester final : public Requester {
   public:
    ScriptedRequester(ScriptedAdsProvider& provider, AdUnit unit) : provider_(provider), Unit(std::move(unit)) {}
    async::Task<Callback<bool>> Load(async::CancellationToken ct) override {
      provider_.Note("load", Unit);
      return provider_.Run(Next(provider_.loads_, ScriptedLoad{0, Callback<bool>(true)}), ct);
    }
    async::Task<Callback<ScriptedAdResponse>> Show() override {
      provider_.Note("show", Unit);
      return provider_.Run(Next(provider_.shows_, ScriptedShow{0, Callback<ScriptedAdResponse>(true)}), {});
    }
    async::Task<Callback<ScriptedAdResponse>> Reward() override {
      provider_.Note("reward", Unit);
      return provider_.Run(Next(provider_.rewards_, ScriptedShow{0, Callback<ScriptedAdResponse>(true, {"reward"})}), {});
    }
    async::Task<Callback<ScriptedAdResponse>> Cancel() override {
      provider_.Note("cancel", Unit);
      return async::FromResult(Callback<ScriptedAdResponse>(true, {"canceled"}));
    }

    template <class TStep>
    TStep Next(std::map<const ScriptedAdUnit*, std::deque<TStep>>& scripts, TStep fallback) const {
      auto it = scripts.find(Unit.get());
      if (it == scripts.end() || it->second.empty()) return fallback;
      TStep step = it->second.front();
      if (it->second.size() > 1) it->second.pop_front();
      return step;
    }

    ScriptedAdsProvider& provider_;
    AdUnit Unit;
    int Releases = 0;
    friend class ScriptedAdsProvider;
  };

  template <class TResult>
  async::Task<TResult> Run(ScriptedAdStep<TResult> step, async::CancellationToken ct) {
    if (step.Seconds > 0) co_await loop_.Delay(ads::AdsRuntime::WholeMilliseconds(static_cast<float>(step.Seconds)), ct);
    ct.ThrowIfCancellationRequested();
    if (step.Throws) throw std::runtime_error("scripted failure");
    co_return step.Result;
  }

  double Seconds() const { return std::chrono::duration<double>(loop_.GetClock().Now()).count(); }
  void Note(const std::string& call, const AdUnit& unit) { calls_.emplace_back(call + " " + unit->Id, Seconds()); }

  async::MainLoop& loop_;
  bool canShowMultiple_;
  bool canCancelAfterShow_;
  std::map<const ScriptedAdUnit*, std::deque<ScriptedLoad>> loads_;
  std::map<const ScriptedAdUnit*, std::deque<ScriptedShow>> shows_;
  std::map<const ScriptedAdUnit*, std::deque<ScriptedShow>> rewards_;
  std::vector<std::shared_ptr<ScriptedRequester>> created_;
  std::vector<std::pair<std::string, double>> calls_;
};

}  // namespace cairn::test
