#pragma once
// Stand-ins for the modules the shop and premium call that are not built yet: the banners (which
// banner the screens may offer) and the trigger check over the statistics (an entry's display
// conditions). When those land, the shop and premium call them directly. Until then the game
// registers no implementer: premium changes no banner, and an entry with display conditions
// cannot be checked (its check fails the command); tests register fakes.

#include <span>
#include <string>

namespace cairn {
class ShopResourceConditionConfig;
}

namespace cairn::shop_standin {

class IBanners {
 public:
  virtual ~IBanners() = default;
  virtual void SetBannerAvailability(const std::string& bannerId, bool available) = 0;
};

class ITriggerCheck {
 public:
  virtual ~ITriggerCheck() = default;
  // Every And condition holds and, when there are Or conditions, at least one of them.
  virtual bool IsTriggersActive(std::span<const ShopResourceConditionConfig* const> conditions) const = 0;
};

}  // namespace cairn::shop_standin
