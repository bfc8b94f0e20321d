#pragma once
// The in-app store as the player meets it: the real-money products of the shop's entries, their
// prices as the store shows them, and their purchases. A phone binds its store
// (ServiceSdks::Store, platform/sdk/store.h); the desktop has none, and then nothing is on sale.
//
// Once the core is up the products of every entry with a store product id are asked for; what
// the store lists is on sale, at its price. Buy asks the store; a bought answer is granted only
// by the facade's purchase path (ProcessPurchase: both cores, then the save), and acknowledged to
// the store only once that save is on the device. A cancelled or failed answer grants nothing.
// Purchases paid and never acknowledged (the app gone before the answer, or between the grant
// and the acknowledgement) are asked for once the player is on a game scene and the remote offers
// are applied (so that an offer bought with its shop entry is marked), and granted then.
//
// The logic keys a purchase only by its product: it cannot tell a payment granted already from
// a new one. So this run keeps the tokens it granted and grants each at most once; across runs,
// the one window left is a crash after the grant's save and before the store has the
// acknowledgement, after which the next start grants that payment again.
//
//   client::StorePurchases::Instance(world).Buy("cairn.coins.small", [](auto outcome) { ... });
//
// One per app (the start-up's singleton). Main thread only; the store answers there.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/singleton_component.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"

namespace cairn {
struct GameCoreInitializeEvent;
}  // namespace cairn

namespace cairn::sdk {
class IStore;
struct StoreProduct;
struct StorePurchase;
}  // namespace cairn::sdk

namespace cairn::client {

class StorePurchases final : public SingletonComponent<StorePurchases> {
 public:
  enum class Outcome : std::uint8_t { Granted, Cancelled, Failed, NotGranted };
  // What the waiting pop-up says of an outcome: its title key, and whether it is a success.
  struct Message {
    std::string_view Key;
    bool Positive = false;
  };
  static Message MessageOf(Outcome outcome);
  // Frames on a game scene that the pending purchases wait for the remote offers at most.
  static constexpr int kOffersWaitFrames = 300;

  StorePurchases();
  StorePurchases(const StorePurchases& original);
  ~StorePurchases() override;

  bool HasStore() const { return store_ != nullptr; }
  // The store lists the product (its answer came).
  bool IsOnSale(const std::string& productId) const { return prices_.count(productId) != 0; }
  // Its price as the store shows it; none when not on sale.
  std::optional<std::string> PriceOf(const std::string& productId) const;
  // Asks the store to sell the product; answered once the store has answered and, for a bought
  // one, the grant was made. False, with nothing asked, when the product is not on sale or a
  // purchase is under way.
  bool Buy(const std::string& productId, std::function<void(Outcome)> answered = {});
  bool Busy() const { return busy_; }
  // Payments granted in this run (their tokens), whatever their acknowledgement's answer.
  const std::set<std::string>& Granted() const { return granted_; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;

 private:
  void Setup();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  async::Task<void> DeliverPendingWhenReady();
  // Grants the payment once per run; false when the logic refused it (it stays with the store).
  bool Deliver(const sdk::StorePurchase& purchase);

  std::shared_ptr<sdk::IStore> store_;
  std::map<std::string, std::string> prices_;
  std::set<std::string> granted_;
  std::set<std::string> refused_;
  bool setUp_ = false;
  bool busy_ = false;
  std::shared_ptr<StorePurchases*> self_ = std::make_shared<StorePurchases*>(this);  // store answers hold it weakly
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::client
