/*
 * Answers store calls from a shared account that holds the catalogue and the purchases. A purchase
 * that is paid enters Pending with a fresh token, and acknowledging it moves it to Acknowledged.
 * Callbacks go through Later, which ties them to the life of the fake, while the account can
 * outlive it.
 */
#include "platform/sdk/fake_store.h"

#include <algorithm>
#include <utility>

namespace cairn::sdk {

bool FakeStoreAccount::Sells(const std::string& productId) const {
  return std::any_of(Catalogue.begin(), Catalogue.end(), [&](const StoreProduct& p) { return p.Id == productId; });
}

// Looks at Pending alone, so a product can be bought again once its purchase is acknowledged.
bool FakeStoreAccount::Owns(const std::string& productId) const {
  return std::any_of(Pending.begin(), Pending.end(), [&](const StorePurchase& p) { return p.ProductId == productId; });
}

// self_ is released with the fake, so lock() then yields null and the answer is skipped. The test
// is made when the answer runs, not when it is scheduled.
void FakeStore::Later(Latency latency, std::function<void()> answer) {
  answers_.After(latency, [self = std::weak_ptr<FakeStore*>(self_), answer = std::move(answer)] {
    if (self.lock()) answer();
  });
}

void FakeStore::QueryProducts(const std::vector<std::string>& productIds,
                              std::function<void(std::vector<StoreProduct>)> done) {
  std::string asked;
  for (const std::string& id : productIds) asked += (asked.empty() ? "" : ",") + id;
  Add("QueryProducts", asked);
  // Follows catalogue order and leaves out unknown ids: asking for "b,x" with a and b on sale
  // gives just b.
  std::vector<StoreProduct> sold;
  for (const StoreProduct& product : account_->Catalogue) {
    if (std::find(productIds.begin(), productIds.end(), product.Id) != productIds.end()) sold.push_back(product);
  }
  Later(account_->After, [sold = std::move(sold), done = std::move(done)] { done(sold); });
}

void FakeStore::Purchase(const std::string& productId,
                         std::function<void(PurchaseResult, std::optional<StorePurchase>)> done) {
  Add("Purchase", productId);
  // Captures by reference, so done is moved only if fail is called and stays usable for the later
  // paths.
  const auto fail = [&](Latency after) {
    Later(after, [done = std::move(done)] { done(PurchaseResult::Failed, std::nullopt); });
  };
  if (!purchase_) {
    if (unscripted_) unscripted_({"Purchase", productId});
    fail(Latency::AtOnce());
    return;
  }
  const Answer answer = *purchase_;
  if (!account_->Sells(productId) || account_->Owns(productId)) {
    fail(answer.After);
    return;
  }
  if (answer.Result != PurchaseResult::Bought) {
    Later(answer.After, [result = answer.Result, done = std::move(done)] { done(result, std::nullopt); });
    return;
  }
  // Paid at once, as the store's sheet takes the money before the app hears of it.
  StorePurchase paid{"token-" + std::to_string(account_->NextToken++), productId};
  // Must come before the Lost return, so that a lost purchase can still be found by
  // QueryPendingPurchases.
  account_->Pending.push_back(paid);
  if (answer.Lost) return;
  Later(answer.After, [paid = std::move(paid), done = std::move(done)] { done(PurchaseResult::Bought, paid); });
}

void FakeStore::QueryPendingPurchases(std::function<void(std::vector<StorePurchase>)> done) {
  Add("QueryPendingPurchases");
  // Reads Pending when the answer runs, so changes made during the latency show up.
  Later(account_->After, [account = account_, done = std::move(done)] { done(account->Pending); });
}

void FakeStore::Acknowledge(const StorePurchase& purchase, std::function<void(bool)> done) {
  Add("Acknowledge", purchase.Token);
  Later(account_->After, [account = account_, purchase, done = std::move(done)] {
    auto& pending = account->Pending;
    // Two acknowledgements of one purchase may both be waiting; the first to run gets true and the
    // second finds nothing and gets false.
    const auto found = std::find(pending.begin(), pending.end(), purchase);
    if (found == pending.end()) {
      done(false);
      return;
    }
    pending.erase(found);
    account->Acknowledged.push_back(purchase);
    done(true);
  });
}

}  // namespace cairn::sdk
