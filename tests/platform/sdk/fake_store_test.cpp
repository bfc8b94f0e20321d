// The in-app store's fake pays only what it says it paid: a purchase answers as scripted, except
// that a product the store does not sell, one still owned (bought and not acknowledged) and one no
// script answers fail; a paid purchase stays pending in the account, which a second fake (the app
// started again) reads, until an acknowledgement of exactly it.

#include "platform/sdk/fake_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cairn::sdk::fake_store_test {

// Answers when the test says, as a world's main loop would a frame later.
class HeldAnswers final : public AnswerScheduler {
 public:
  // Ignores the latency and keeps the answers in the order they were given; none runs until the
  // test calls RunAll.
  void After(Latency, std::function<void()> answer) override { held_.push_back(std::move(answer)); }
  void RunAll() {
    // Takes the list out before running it, so an answer that schedules another adds to a fresh
    // list instead of changing the one being walked. The new answer waits for the next RunAll.
    auto held = std::move(held_);
    held_.clear();
    for (auto& answer : held) answer();
  }

 private:
  std::vector<std::function<void()>> held_;
};

struct Answered {
  // Needed because Result starts as Failed: this flag alone tells a failed purchase from one that
  // was never answered.
  bool Came = false;
  PurchaseResult Result = PurchaseResult::Failed;
  std::optional<StorePurchase> Purchase;
};

// The account is shared so that it can outlive a store fake. The product coins.none, used by the
// tests, is left out of the catalogue on purpose, as one the store does not sell.
std::shared_ptr<FakeStoreAccount> Account() {
  auto account = std::make_shared<FakeStoreAccount>();
  account->Catalogue = {{"coins.small", "0,99 €"}, {"coins.big", "4,99 €"}};
  return account;
}

TEST(FakeStoreTest, APurchaseAnswersAsScriptedOnlyWhereTheStoreWouldPayIt) {
  struct Case {
    const char* name;
    const char* product;
    bool ownedBefore;
    std::optional<FakeStore::Answer> script;
    bool answers;  // an answer reaches the app
    PurchaseResult result;
    // Counts the whole account, including a purchase placed there before the case began.
    std::size_t pendingAfter;
    int reported;
  };
  const FakeStore::Answer bought{PurchaseResult::Bought};
  const std::vector<Case> cases = {
      {"bought", "coins.small", false, bought, true, PurchaseResult::Bought, 1, 0},
      {"cancelled", "coins.small", false, FakeStore::Answer{PurchaseResult::Cancelled}, true, PurchaseResult::Cancelled, 0, 0},
      {"failed", "coins.small", false, FakeStore::Answer{PurchaseResult::Failed}, true, PurchaseResult::Failed, 0, 0},
      {"not sold", "coins.none", false, bought, true, PurchaseResult::Failed, 0, 0},
      {"owned and not acknowledged", "coins.small", true, bought, true, PurchaseResult::Failed, 1, 0},
      {"unscripted", "coins.small", false, std::nullopt, true, PurchaseResult::Failed, 0, 1},
      {"paid, the answer lost", "coins.small", false, FakeStore::Answer{PurchaseResult::Bought, Latency::AtOnce(), true}, false,
       PurchaseResult::Failed, 1, 0},
  };
  // Each case gets its own account, scheduler and store, so neither a payment nor a script carries
  // over into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto account = Account();
    // Puts an unacknowledged purchase of the same product in place, as an earlier run would have
    // left it. The new purchase must fail and the count stay at one, not rise to two.
    if (c.ownedBefore) account->Pending.push_back({"earlier", "coins.small"});
    HeldAnswers answers;
    int reported = 0;
    FakeStore store(account, answers, [&](const SdkCall& call) {
      ++reported;
      EXPECT_EQ(call, (SdkCall{"Purchase", c.product}));
    });
    if (c.script) store.ScriptPurchase(*c.script);
    Answered answered;
    store.Purchase(c.product, [&](PurchaseResult result, std::optional<StorePurchase> purchase) {
      answered = {true, result, std::move(purchase)};
    });
    // Nothing has reached the app before this point. When the answer is lost, running the
    // scheduler still delivers nothing.
    answers.RunAll();
    EXPECT_EQ(answered.Came, c.answers);
    if (c.answers) {
      EXPECT_EQ(answered.Result, c.result);
    }
    EXPECT_EQ(answered.Purchase.has_value(), answered.Came && c.result == PurchaseResult::Bought) << "a purchase only when bought";
    // In the lost-answer case this is one although the app heard nothing: the payment stands
    // whether or not the answer arrives.
    EXPECT_EQ(account->Pending.size(), c.pendingAfter);
    if (answered.Purchase) {
      // The app is handed the same purchase the account holds, so it can be acknowledged with what
      // the answer carried.
      EXPECT_EQ(account->Pending.back(), *answered.Purchase);
    }
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(store.CallCount("Purchase"), 1u);
  }
}

TEST(FakeStoreTest, APaidPurchaseWaitsInTheAccountForTheNextStartUntilItIsAcknowledged) {
  auto account = Account();
  HeldAnswers answers;
  std::vector<StoreProduct> listed;
  {
    FakeStore first(account, answers, [](const SdkCall&) { ADD_FAILURE(); });
    first.QueryProducts({"coins.big", "coins.none"}, [&](std::vector<StoreProduct> products) { listed = std::move(products); });
    // The scheduler here ignores the two frames; what keeps the answer back is that RunAll is not
    // called while this store exists.
    first.ScriptPurchase({PurchaseResult::Bought, Latency::Frames(2)});
    first.Purchase("coins.small", [](PurchaseResult, std::optional<StorePurchase>) { ADD_FAILURE() << "the app is gone"; });
  }  // the app dies with both answers waiting: they are dropped, the payment stays
  // Runs the scheduled answers after their store is destroyed. They must do nothing, and above all
  // not reach the destroyed store or its callbacks.
  answers.RunAll();
  EXPECT_TRUE(listed.empty()) << "dropped with its fake";
  // The purchase was never answered, so its being here shows that the payment enters the account
  // when the purchase is made.
  ASSERT_EQ(account->Pending.size(), 1u);

  FakeStore second(account, answers, [](const SdkCall&) { ADD_FAILURE(); });
  // The same query as before, now answered. The product that is not sold is left out of the list
  // without failing the rest.
  second.QueryProducts({"coins.big", "coins.none"}, [&](std::vector<StoreProduct> products) { listed = std::move(products); });
  std::vector<StorePurchase> pending;
  second.QueryPendingPurchases([&](std::vector<StorePurchase> found) { pending = std::move(found); });
  answers.RunAll();
  EXPECT_EQ(listed, (std::vector<StoreProduct>{{"coins.big", "4,99 €"}})) << "only what it sells, at its price";
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].ProductId, "coins.small");

  std::vector<bool> acknowledged;
  const auto record = [&](bool done) { acknowledged.push_back(done); };
  // The product matches but the token does not, and that is enough to refuse it.
  second.Acknowledge({"token-unknown", "coins.small"}, record);
  second.Acknowledge(pending[0], record);
  // The purchase left the pending list with the first acknowledgement, so the repeat is answered
  // false.
  second.Acknowledge(pending[0], record);
  answers.RunAll();
  EXPECT_EQ(acknowledged, (std::vector<bool>{false, true, false})) << "only a pending one, once";
  EXPECT_TRUE(account->Pending.empty());
  // An acknowledged purchase moves from one list to the other, and the repeated call does not add
  // it twice.
  EXPECT_EQ(account->Acknowledged, pending);
  EXPECT_EQ(second.Calls().back(), (SdkCall{"Acknowledge", pending[0].Token}));
}

}  // namespace cairn::sdk::fake_store_test
