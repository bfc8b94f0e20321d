#pragma once
// What the advert controllers need of the world they run in: its real time since start-up, its
// log, and the main loop whose timers bound and space their tries. Every wait of the controllers
// is a timer of that loop and resumes on the main thread, so a test moves them with a fake clock.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"

namespace cairn {
class EngineLog;
enum class EngineLogChannel : std::uint8_t;
}
namespace cairn::async {
class MainLoop;
}
namespace cairn::engine {
class World;
}

namespace cairn::ads {

class AdsRuntime {
 public:
  AdsRuntime(engine::World& world, async::MainLoop& loop) : world_(&world), loop_(&loop) {}

  // Real time since start-up, in seconds; time scaling leaves it alone.
  float Time() const;
  double PreciseTime() const;
  EngineLog& Log() const;
  // The tag, a blank and the message, as one line (no stack trace).
  void Log(EngineLogChannel channel, std::string_view tag, std::string_view message) const;
  async::MainLoop& Loop() const { return *loop_; }
  engine::World& World() const { return *world_; }

  // Waits seconds × 1000 milliseconds, truncated to whole milliseconds (WholeMilliseconds).
  async::Task<void> Delay(float seconds) const;
  // Goes on in a later turn of the main loop.
  async::Task<void> Yield() const;
  // A source that cancels itself after seconds (WholeMilliseconds) on the main loop's timers.
  async::CancellationTokenSource TimeLimit(float seconds) const;

  // seconds × 1000 truncated toward zero to whole milliseconds. A pause that grows without a
  // cap stays a pause the timers can add to the clock: it is held at about a century, and a
  // value that is not a number, or below zero, waits nothing.
  static async::Duration WholeMilliseconds(float seconds);
  static std::int64_t WholeMillisecondCount(float seconds);

 private:
  engine::World* world_;
  async::MainLoop* loop_;
};

// The marks advert log lines put before a request: success and failure; coloured inside the editor.
struct AdsLogHelper {
  static std::string_view SResponse(const engine::World& world);
  static std::string_view EResponse(const engine::World& world);
};

}  // namespace cairn::ads
