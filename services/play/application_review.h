#pragma once
// Asking the player to review the app. The service holds one review, chosen at injection: the
// store link of the running platform when the service settings list one (LinkApplicationReview,
// which opens it through the application's URL opener), else no review at all
// (DummyApplicationReview, which answers that none is available). It shows no dialog itself.
//
//   auto review = manager.GetService<ApplicationReview>();
//   if (co_await review->CanReview() ...data true...) co_await review->Review();

#include <string>
#include <string_view>
#include <vector>

#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/service.h"
#include "framework/services/service_settings.h"

namespace cairn::engine {
class World;
enum class RuntimePlatform : std::uint8_t;
}  // namespace cairn::engine

namespace cairn {

class ApplicationReview;

class ApplicationReviewSettings final : public IServiceSettings<ApplicationReview> {
 public:
  CAIRN_TYPE(ApplicationReviewSettings, "Services.Review.ApplicationReviewSettings",
             types::Interfaces<IServiceSettings<ApplicationReview>>);
  struct ReviewLink {
    engine::RuntimePlatform platform{};
    std::string bundleId;  // the app identifier the link is for
    std::string link;      // the store page to open
    engine::RuntimePlatform Platform() const { return platform; }
    const std::string& BundleId() const { return bundleId; }
    const std::string& Link() const { return link; }
  };
  std::vector<ReviewLink> links;
  const std::vector<ReviewLink>& Links() const { return links; }
};

class IApplicationReview {
 public:
  virtual ~IApplicationReview() = default;
  virtual void Inject(ServicesManager& servicesManager) = 0;
  virtual async::Task<bool> Initialize() = 0;
  virtual async::Task<Callback<bool, std::string>> CanReview() = 0;
  virtual async::Task<Callback<bool>> Review() = 0;
};

class LinkApplicationReview final : public IApplicationReview {
 public:
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;
  async::Task<Callback<bool, std::string>> CanReview() override;
  // Opens the link; success carries false (a store page says nothing of a review given).
  async::Task<Callback<bool>> Review() override;

 private:
  // The running platform's link for this app, else its first; a failure when it is empty.
  Callback<std::string> GetLink() const;

  engine::World* world_ = nullptr;
  std::shared_ptr<ApplicationReviewSettings> settings_;
};

// Where no store link exists: no review is available, and none is reported as given.
class DummyApplicationReview final : public IApplicationReview {
 public:
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;
  async::Task<Callback<bool, std::string>> CanReview() override;
  async::Task<Callback<bool>> Review() override;

 private:
  std::string platformName_;
};

class ApplicationReview final : public AbstractService {
 public:
  CAIRN_TYPE(ApplicationReview, "Services.Review.ApplicationReview", types::Base<AbstractService>);

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  // Success once the review is ready; a review that is not leaves the state as it is.
  async::Task<bool> Initialize() override;
  async::Task<Callback<bool, std::string>> CanReview() { return Api().CanReview(); }
  async::Task<Callback<bool>> Review() { return Api().Review(); }

  // std::logic_error "Not Initialized  Api" before injection.
  IApplicationReview& Api() const;

 private:
  std::unique_ptr<IApplicationReview> CreateApi(engine::RuntimePlatform platform) const;

  std::unique_ptr<IApplicationReview> api_;
  std::shared_ptr<ApplicationReviewSettings> settings_;
};

}  // namespace cairn
