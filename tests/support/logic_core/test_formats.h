#pragma once
// The tests' byte formats are the game's own (core/formats/formats.h); this header keeps the
// one helper test fakes use to give a state type declared outside any code library its form.

#include "core/formats/formats.h"
#include "tests/support/logic_core/fake_modules.h"

namespace cairn::testsupport {

// Registers the binary form of state type S (adding S's module to a code library does so too).
template <class S>
void InstallTestFormat() {
  formats::RegisterStateFormat<S>();
}

}  // namespace cairn::testsupport
