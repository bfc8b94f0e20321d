#pragma once
// What the shell's tests share: the keys the client's code asks texts for, and the end of a
// booted game's open requests.

#include <string>
#include <vector>

#include "engine/web/web_request.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui::test {

// The built-in language documents among the app's resources, as the app's data folder puts
// them ("Localization/<language>").
void AddBuiltInLanguageDocuments(engine::World& world);

// Every key the client's code names (start-up and failure dialogs, the back key's question,
// compact durations, timers, prices, the common dialogs); English must have them all.
std::vector<std::string> KeysTheShellUses();

// The harness's web transport answers nothing by itself: each request still open is refused as
// an unreachable host, frame after frame, until none is left, so a booted game's probes end.
inline void RefuseOpenRequests(engine::test::EngineHarness& harness) {
  for (int frame = 0; frame < 200 && harness.web->PendingCount() > 0; ++frame) {
    while (harness.web->PendingCount() > 0) harness.web->End(0, "Cannot connect to destination host");
    harness.driver.Step();
  }
}

}  // namespace cairn::ui::test
