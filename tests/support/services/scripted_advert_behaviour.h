#pragma once
// An advert behaviour a test scripts: each request of a placement takes the next scripted answer
// for it (the result and a latency in seconds of the main loop's clock); a request no answer is
// scripted for fails the test and is answered as failed. The test reports loaded states and
// pays revenue through it, and reads what it was asked (Calls).
//
//   auto behaviour = std::make_shared<test::ScriptedAdvertBehaviour>();
//   behaviour->Answer("Energy", ads::AdsResult::Finished, 1.0);
//   auto service = Add(std::make_shared<ads::AdvertisementManager>(behaviour), ads::BundledAdvertisementSettings());

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "framework/services/services_manager.h"
#include "services/advertisements/advertisement_behaviour.h"

namespace cairn::test {

class ScriptedAdvertBehaviour final : public ads::IAdvertisementBehaviour, public ads::IAdvertisementDebugger {
 public:
  struct Scripted {
    Callback<ads::AdsData> Result;
    double Seconds = 0;
  };

  // The next request of the placement answers a success with this outcome after seconds.
  void Answer(const std::string& placementId, ads::AdsResult result, double seconds = 0) {
    answers_[placementId].push_back({Callback<ads::AdsData>(true, ads::AdsData(placementId, result, ads::AdsFailedReason::Internal)), seconds});
  }
  void AnswerWith(const std::string& placementId, Callback<ads::AdsData> result, double seconds = 0) {
    answers_[placementId].push_back({std::move(result), seconds});
  }
  void SetLoaded(const std::shared_ptr<ads::AdPlacement>& placement, bool isLoaded) {
    loaded_[placement.get()] = isLoaded;
    RaiseOnLoadedChange(placement, isLoaded);
  }
  void PayRevenue(const ads::AdsRevenueData& data) { RaiseOnRevenue(data); }

  bool InitializeAnswer = true;
  std::string Id;  // the reference id it reports
  // "Request <id>", "Cancel <id>", "Preload <id>", "Initialize", "Inject", "Debugger".
  std::vector<std::string> Calls;

  std::string_view ReferenceId() const override { return Id; }
  std::string_view TypeName() const override { return "ScriptedAdvertBehaviour"; }
  std::string Link() const override { return "https://example.invalid/scripted"; }
  bool IsEnoughSettings(const ServiceSettings*, std::vector<std::exception_ptr>&) override { return true; }
  void Inject(ServicesManager& servicesManager, const ServiceSettings*) override {
    loop_ = &servicesManager.Loop();
    Calls.push_back("Inject");
  }
  async::Task<bool> Initialize() override {
    Calls.push_back("Initialize");
    return async::FromResult(InitializeAnswer);
  }
  async::Task<Callback<ads::AdsData>> Request(std::shared_ptr<ads::AdPlacement> placement) override {
    const std::string id = placement->Id();
    Calls.push_back("Request " + id);
    auto& queue = answers_[id];
    if (queue.empty()) {
      ADD_FAILURE() << "unscripted advert request: " << id;
      co_return Callback<ads::AdsData>(false, ads::AdsData(id, ads::AdsResult::Failed, ads::AdsFailedReason::Internal), "unscripted");
    }
    const Scripted answer = queue.front();
    queue.pop_front();
    if (answer.Seconds > 0) {
      co_await loop_->Delay(std::chrono::duration_cast<async::Duration>(std::chrono::duration<double>(answer.Seconds)));
    }
    co_return answer.Result;
  }
  async::Task<Callback<ads::AdsData>> Cancel(std::shared_ptr<ads::AdPlacement> placement) override {
    Calls.push_back("Cancel " + placement->Id());
    return async::FromResult(Callback<ads::AdsData>(true, ads::AdsData(placement->Id(), ads::AdsResult::Skipped, ads::AdsFailedReason::Internal)));
  }
  bool IsLoaded(const std::shared_ptr<ads::AdPlacement>& placement) const override {
    const auto it = loaded_.find(placement.get());
    return it != loaded_.end() && it->second;
  }
  void SetPermissionState(const std::string& key, bool isAgreement) override {
    Calls.push_back("Permission " + key + (isAgreement ? " yes" : " no"));
  }
  void PreloadPlacements(const std::vector<std::shared_ptr<ads::AdPlacement>>& placements) override {
    for (const auto& placement : placements) PreloadPlacement(placement);
  }
  void PreloadPlacement(const std::shared_ptr<ads::AdPlacement>& placement) override { Calls.push_back("Preload " + placement->Id()); }
  void ShowAdvertisementDebugger() override { Calls.push_back("Debugger"); }
  ads::ReadmeProperties GetProperties() const override { return {{"Scripted", "yes"}}; }
  bool TryGetTableKey(const ads::AdPlacement* placement, std::vector<std::string>& keys) const override {
    keys = {placement == nullptr ? "Unit" : "unit-" + placement->Id()};
    return true;
  }

 private:
  async::MainLoop* loop_ = nullptr;
  std::map<std::string, std::deque<Scripted>> answers_;
  std::map<const ads::AdPlacement*, bool> loaded_;
};

}  // namespace cairn::test
