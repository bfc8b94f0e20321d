#pragma once
// Stand-in for the module premium calls that is not built yet: the banners (which banner the
// screens may offer). When it lands, premium calls it directly. Until then the game registers no
// implementer and premium changes no banner; tests register a fake.

#include <string>

namespace cairn::shop_standin {

class IBanners {
 public:
  virtual ~IBanners() = default;
  virtual void SetBannerAvailability(const std::string& bannerId, bool available) = 0;
};

}  // namespace cairn::shop_standin
