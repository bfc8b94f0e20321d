/*
 * Both classes plug into the same behaviour interface and expect Inject, then Initialize, before
 * the first request. Until Initialize has found a usable child, the composite answers Request and
 * Cancel with a failed Callback and reports nothing as loaded; the dummy's Request throws if
 * Inject was skipped. Of its children's events, the composite passes on revenue only, and only
 * from the active child.
 */
#pragma once
// Two advert behaviours besides the mediation SDK's: the composite, which holds a main and an
// alternative behaviour and routes every request to the active one (chosen by an index that
// SetTarget changes at run time), and the dummy, which shows nothing and reports every request
// Finished after two seconds (developer builds only, see advertisement_service.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/advertisements/advertisement_behaviour.h"

namespace cairn::async {
class MainLoop;
}  // namespace cairn::async

namespace cairn::ads {

// Children are shared, not owned alone, and either may be null. The active one is a third pointer
// to one of them, changed only by Initialize and SetTarget.
class AdvertisementsCompositeBehaviour final : public IAdvertisementBehaviour, public ICompositeBehaviour {
 public:
  static constexpr std::string_view kReferenceId = "Composite";
  // The failure texts are returned inside the Callback, not thrown, so callers have to check the
  // result.
  static constexpr std::string_view kBehaviourNotFound = "[AdvertisementsCompositeBehaviour] Behaviour not found";
  static constexpr std::string_view kRequestNotFound = "[AdvertisementsCompositeBehaviour] Request don't exists";

  AdvertisementsCompositeBehaviour() = default;
  AdvertisementsCompositeBehaviour(std::shared_ptr<IAdvertisementBehaviour> main, std::shared_ptr<IAdvertisementBehaviour> alt,
                                   CompositeBehaviourIndex defaultIndex);
  ~AdvertisementsCompositeBehaviour() override;

  std::string_view ReferenceId() const override { return kReferenceId; }
  std::string_view TypeName() const override { return "AdvertisementsCompositeBehaviour"; }
  std::string Link() const override { return "NotImplemented"; }
  bool IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions) override;
  void Inject(ServicesManager& servicesManager, const ServiceSettings* serviceSettings) override;
  async::Task<bool> Initialize() override;
  async::Task<Callback<AdsData>> Request(std::shared_ptr<AdPlacement> placement) override;
  async::Task<Callback<AdsData>> Cancel(std::shared_ptr<AdPlacement> placement) override;
  // False when no behaviour is active.
  bool IsLoaded(const std::shared_ptr<AdPlacement>& placement) const override;
  void SetPermissionState(const std::string& key, bool isAgreement) override;
  void PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>& placements) override;
  void PreloadPlacement(const std::shared_ptr<AdPlacement>& placement) override;
  ReadmeProperties GetProperties() const override;
  bool TryGetTableKey(const AdPlacement* placement, std::vector<std::string>& keys) const override;
  void SetTarget(CompositeBehaviourIndex index) override;

  // The active behaviour; null when none.
  const std::shared_ptr<IAdvertisementBehaviour>& Active() const { return _behaviour; }
  // Requests in flight.
  std::size_t RequestCount() const { return _requests.size(); }

  // Settings values.
  CompositeBehaviourIndex defaultCompositeBehavioursIndex = CompositeBehaviourIndex::Behaviour1;
  // Set both before Initialize: the initialized flags describe the children that were present then
  // and do not follow a later reassignment.
  std::shared_ptr<IAdvertisementBehaviour> _mainBehaviour;
  std::shared_ptr<IAdvertisementBehaviour> _altBehaviour;

 private:
  // One entry per Request call still in progress. It records the child that took the request, so
  // that SetTarget can pick out those to cancel.
  struct AdvertisementRequest {
    std::shared_ptr<AdPlacement> Placement;
    std::shared_ptr<IAdvertisementBehaviour> RequestBehaviour;
    // Identifies the entry across waits; the placement cannot, as the same one may be requested
    // twice.
    std::uint64_t Serial = 0;
  };
  // Chooses from the index and the flags without changing anything; null when no allowed child is
  // initialized.
  std::shared_ptr<IAdvertisementBehaviour> Pick() const;
  // Every Subscribe is preceded by an Unsubscribe of the former child, which keeps the relay on
  // one child at a time.
  void Subscribe(const std::shared_ptr<IAdvertisementBehaviour>& behaviour);
  void Unsubscribe(const std::shared_ptr<IAdvertisementBehaviour>& behaviour);
  void Erase(std::uint64_t serial);

  // The wanted target, which can differ from the child in use when SetTarget had to fall back.
  CompositeBehaviourIndex _activeCompositeBehaviourIndex = CompositeBehaviourIndex::None;
  std::shared_ptr<IAdvertisementBehaviour> _behaviour;
  // True only after that child's own Initialize returned true; Pick and the fallback in SetTarget
  // rely on it.
  bool _isMainBehaviourInitialized = false;
  bool _isAltBehaviourInitialized = false;
  std::vector<AdvertisementRequest> _requests;
  // Incremented before use, so the first request gets 1, and numbers are not reused after an entry
  // is erased.
  std::uint64_t nextSerial_ = 0;
  // Empty until the first Subscribe; Unsubscribe checks for that.
  Handler<AdsRevenueData> revenueRelay_;
};

// Keeps no list of requests, so several can wait side by side, each with its own delay.
class DummyAdvertiseBehaviour final : public IAdvertisementBehaviour {
 public:
  static constexpr std::string_view kReferenceId = "Dummy";
  // The duration announced to OnRequest listeners; the actual wait is set in Request.
  static constexpr float kShowSeconds = 2.0f;

  std::string_view ReferenceId() const override { return kReferenceId; }
  std::string_view TypeName() const override { return "DummyAdvertiseBehaviour"; }
  std::string Link() const override { return {}; }
  bool IsEnoughSettings(const ServiceSettings*, std::vector<std::exception_ptr>&) override { return true; }
  // Keeps the main loop its two seconds are counted on.
  void Inject(ServicesManager& servicesManager, const ServiceSettings* serviceSettings) override;
  async::Task<bool> Initialize() override { return async::FromResult(true); }
  async::Task<Callback<AdsData>> Request(std::shared_ptr<AdPlacement> placement) override;
  async::Task<Callback<AdsData>> Cancel(std::shared_ptr<AdPlacement> placement) override;
  // Stays false even though Request succeeds, as Request does not depend on loading.
  bool IsLoaded(const std::shared_ptr<AdPlacement>&) const override { return false; }
  void SetPermissionState(const std::string&, bool) override {}
  void PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>&) override {}
  void PreloadPlacement(const std::shared_ptr<AdPlacement>&) override {}
  ReadmeProperties GetProperties() const override { return {}; }
  bool TryGetTableKey(const AdPlacement*, std::vector<std::string>& keys) const override {
    // True with no cells means the placement keeps its row and this behaviour adds nothing to it;
    // false would make a composite holding the dummy drop the row.
    keys.clear();
    return true;
  }

 private:
  // Borrowed from the services manager, so the loop must outlive any Request; null until Inject.
  async::MainLoop* loop_ = nullptr;
};

}  // namespace cairn::ads
