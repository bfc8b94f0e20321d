#pragma once
// The in-app store's fake. The store's side lives in a FakeStoreAccount apart from any device, so
// the app started again (another world, another fake) finds what the first run paid and did not
// acknowledge. Queries and acknowledgements answer what the account holds, after the account's
// latency; a purchase answers as the test scripted it (ScriptPurchase, for the purchases that
// follow until scripted again). The fake never reports what it did not do: a product the
// account does not sell, or one bought and not yet acknowledged (the store's "already owned"),
// fails whatever was scripted; a purchase no script answers is reported as unscripted and
// fails; only a purchase answered Bought is paid (pending in the account), and a Lost one is
// paid and its answer never reaches the app, as when the app dies while the store's sheet is
// up. Every call is logged ("QueryProducts", "Purchase" with the product, "QueryPendingPurchases",
// "Acknowledge" with the token). Answers still waiting when the fake goes are dropped.
//
//   auto account = std::make_shared<sdk::FakeStoreAccount>();
//   account->Catalogue = {{"cairn.coins.small", "0,99 €"}};
//   auto store = std::make_shared<sdk::FakeStore>(account, answers, test::FailTheTest());
//   store->ScriptPurchase({sdk::PurchaseResult::Bought, sdk::Latency::Frames(2)});

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/fake_service_sdks.h"
#include "platform/sdk/store.h"

namespace cairn::sdk {

struct FakeStoreAccount {
  std::vector<StoreProduct> Catalogue;
  std::vector<StorePurchase> Pending;       // paid, not acknowledged, oldest first
  std::vector<StorePurchase> Acknowledged;  // in acknowledgement order
  Latency After = Latency::Frames(1);       // of queries and acknowledgements
  std::uint64_t NextToken = 1;

  bool Sells(const std::string& productId) const;
  bool Owns(const std::string& productId) const;
};

class FakeStore final : public IStore, public SdkCallLog {
 public:
  struct Answer {
    PurchaseResult Result = PurchaseResult::Bought;
    Latency After = Latency::AtOnce();
    bool Lost = false;  // Bought: paid, and the answer never comes
  };
  FakeStore(std::shared_ptr<FakeStoreAccount> account, AnswerScheduler& answers, UnscriptedCall unscripted)
      : account_(std::move(account)), answers_(answers), unscripted_(std::move(unscripted)) {}

  void QueryProducts(const std::vector<std::string>& productIds,
                     std::function<void(std::vector<StoreProduct>)> done) override;
  void Purchase(const std::string& productId,
                std::function<void(PurchaseResult, std::optional<StorePurchase>)> done) override;
  void QueryPendingPurchases(std::function<void(std::vector<StorePurchase>)> done) override;
  void Acknowledge(const StorePurchase& purchase, std::function<void(bool)> done) override;

  void ScriptPurchase(Answer answer) { purchase_ = answer; }
  FakeStoreAccount& Account() { return *account_; }

 private:
  // Runs answer after latency unless this fake has gone by then.
  void Later(Latency latency, std::function<void()> answer);

  std::shared_ptr<FakeStoreAccount> account_;
  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  std::optional<Answer> purchase_;
  std::shared_ptr<FakeStore*> self_ = std::make_shared<FakeStore*>(this);  // answers hold it weakly
};

}  // namespace cairn::sdk
