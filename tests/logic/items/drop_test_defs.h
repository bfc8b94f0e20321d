#pragma once
// Drop rows for the drop tests, over the items tests' records, and a core that rolls them.
//
//   "pair3"      one root row, three slots of the tier "two" (blocks "stones" and "fibers")
//   "tools"      slots "swords" (3 swords, durable, multiplier 0.5 to 1) and "ropes" (3 ropes)
//   "shared"     two root rows (weights 1 and 1): ["a"] and ["a", "b"]; tier "a" names block
//                "shells", tier "b" block "sands"
//   "ctl"        controlled: one slot, block "ab": stone (2 per cycle) and fiber (1 per cycle)
//   "zero"       controlled: one slot, block "never": a row of 0 per cycle
//   "weightless" slots "w", "w": tier "w" names block "stones" (weight 1) and "fibers" (weight 0)
//   "empty"      a root row without slots

#include <memory>
#include <string>
#include <vector>

namespace cairn {
class Definitions;
}  // namespace cairn

namespace cairn::items_test {

std::string JsonList(const std::vector<std::string>& ids);

std::string RootRow(const std::string& drop, const std::vector<std::string>& slots, const std::string& weight,
                    bool controlled);

std::string TierRow(const std::string& tier, const std::string& block, const std::string& weight);

std::string BlockRow(const std::string& block, const std::string& item, int count, const std::string& weight,
                     unsigned perCycle = 0, const std::string& minMult = "1", const std::string& maxMult = "1",
                     unsigned stars = 0);

struct DropRows {
  std::vector<std::string> Roots, Tiers, Blocks;
};

DropRows TestDropRows();

std::string Collection(const std::string& type, const std::vector<std::string>& rows);

// The items tests' document with the given drop rows.
std::string DropDocument(const DropRows& rows);

// Checked as the game's load checks a document.
std::shared_ptr<Definitions> MakeDropDefs(const DropRows& rows);

std::shared_ptr<Definitions> DropDefs();

}  // namespace cairn::items_test
