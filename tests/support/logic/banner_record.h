#pragma once
// Offer banner records for the tests of the modules that switch banners, and a readable view of
// the banners' saved flags.

#include <string>
#include <vector>

namespace cairn {
class BannersModule;
class IDefinitions;
}  // namespace cairn

namespace cairn::testsupport {

// One banner, shown from the level on, opening the shop.
std::string BannerRecord(const std::string& id, int minLevel = 0);

std::string BannerCollection(const std::vector<std::string>& records);

// "id on" / "id off" per saved flag, in the saved order; "?" for a flag whose banner is gone.
std::vector<std::string> BannerFlags(BannersModule& banners, const IDefinitions& definitions);

}  // namespace cairn::testsupport
