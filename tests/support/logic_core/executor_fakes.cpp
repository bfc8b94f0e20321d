/*
 * Builds the module library for the executor tests once, on first use, and returns that instance
 * from then on.
 */
#include "tests/core/executors/executor_fakes.h"

namespace cairn::exectest {

const CodeLibrary& ExecutorLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Tests.Executors");
    lib.AddModule<MarkModule>();
    lib.AddModule<TallyModule>();
    lib.AddModule<WalletModule>();
    return lib;
  }();
  return library;
}

}  // namespace cairn::exectest
