#pragma once
// The neighbours the locations modules reach through interfaces, as one recording fake, and
// the test library with it (made in the test-support library).

#include <string>
#include <vector>

#include "logic/survival/abs_pct_modificator.h"

namespace cairn {
class CodeLibrary;
}  // namespace cairn

namespace cairn::locations_test {

// The neighbours the controllers reach through interfaces: unique trades, pet templates, one pet
// chance bonus and the island stand-ins, all recorded.
struct WorldLog {
  std::vector<std::string> Calls;
  AbsPctModificator PetBonus;
};

// The game's modules with the fakes that record into the core's WorldLog, made once.
const CodeLibrary& Library();

}  // namespace cairn::locations_test
