#pragma once
// Experience-boost items over the items tests' records (made in the test-support library).

#include <memory>
#include <string>

namespace cairn {
class Definitions;
}  // namespace cairn

namespace cairn::items_test {

std::string BoostItem(const std::string& id, int minutes, const std::string& koeff);

// The items tests' records with the boosts "boost30" (30 minutes, x2) and "boost60" (60, x1.5),
// and "boost90" (90, x3) unless left out.
std::shared_ptr<Definitions> BoostDefs(bool withBoost90 = true);

}  // namespace cairn::items_test
