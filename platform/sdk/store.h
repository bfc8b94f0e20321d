#pragma once
// The phone's in-app store, as the game calls it: the products it sells with their prices as the
// store shows them (in the player's currency, already formatted), a purchase that answers later
// with bought, cancelled or failed, and the purchases paid and not yet acknowledged. A bought
// purchase stays pending in the store until the game acknowledges it, and the store hands the
// pending ones out again at every start: money paid is never lost by a crash or a restart
// between the payment and the grant, and the game acknowledges only what it has granted and
// saved. All answers come later, on the main thread. FakeStore (fake_store.h) answers as the
// test scripts it; the desktop has no store.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cairn::sdk {

struct StoreProduct {
  std::string Id;
  std::string Price;  // as the store shows it, "0,99 €"
  bool operator==(const StoreProduct&) const = default;
};

// One payment the store took: its own token for it and the product paid for.
struct StorePurchase {
  std::string Token;
  std::string ProductId;
  bool operator==(const StorePurchase&) const = default;
};

enum class PurchaseResult : std::uint8_t { Bought = 0, Cancelled = 1, Failed = 2 };

class IStore {
 public:
  virtual ~IStore() = default;
  // The products of those ids the store sells; an id it does not sell is left out.
  virtual void QueryProducts(const std::vector<std::string>& productIds,
                             std::function<void(std::vector<StoreProduct>)> done) = 0;
  // done(Bought, the purchase) once paid, else done(Cancelled or Failed, none).
  virtual void Purchase(const std::string& productId,
                        std::function<void(PurchaseResult, std::optional<StorePurchase>)> done) = 0;
  // The purchases paid and not acknowledged, oldest first.
  virtual void QueryPendingPurchases(std::function<void(std::vector<StorePurchase>)> done) = 0;
  // done(true) once the store counts the purchase delivered (no longer pending); done(false)
  // when it does not know it as pending, which leaves it as it was.
  virtual void Acknowledge(const StorePurchase& purchase, std::function<void(bool)> done) = 0;
};

}  // namespace cairn::sdk
