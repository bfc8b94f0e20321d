// Costs of measuring text and of the input phase: laying a paragraph out (shaped once, then
// wrapped), best fit over a size range, shaping a new text each time, and one frame's input with
// touches and buttons.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/async/main_loop.h"
#include "engine/input/input.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/text/text_generator.h"
#include "engine/time/clock.h"

namespace cairn::engine {
namespace {

// Three scripts share one string, and the Japanese and Thai parts have no spaces, so wrapping
// cannot rely on blanks alone to find line breaks.
const std::string kParagraph =
    "The storm has passed, but the raft is broken. Gather wood and rope on the beach before night "
    "falls, then build a shelter near the fire. 嵐は過ぎたが、いかだは壊れた。ภาษาไทยเป็นภาษาที่สวยงาม";

TextSettings Label() {
  TextSettings s;
  s.FontSize = 24;
  s.GenerationExtents = {400, 300};
  return s;
}

void BM_TextLayoutShaped(benchmark::State& state) {
  TextGenerator generator;
  for (auto _ : state) benchmark::DoNotOptimize(generator.Populate(kParagraph, Label()));
}
BENCHMARK(BM_TextLayoutShaped);

void BM_TextBestFit(benchmark::State& state) {
  TextGenerator generator;
  // FontSize stays at the 24 set by Label; the search range is 8 to 72, so the fit may end up
  // below or above it.
  TextSettings s = Label();
  s.ResizeTextForBestFit = true;
  s.ResizeTextMinSize = 8;
  s.ResizeTextMaxSize = 72;
  for (auto _ : state) benchmark::DoNotOptimize(generator.Populate(kParagraph, s));
}
BENCHMARK(BM_TextBestFit);

void BM_TextShapeEachTime(benchmark::State& state) {
  TextGenerator generator;
  int n = 0;
  // The suffix alternates "0", "1", "0", so no two calls in a row get the same string. Building
  // that string is part of the measured time.
  for (auto _ : state) benchmark::DoNotOptimize(generator.Populate(kParagraph + std::to_string(n++ % 2), Label()));
}
BENCHMARK(BM_TextShapeEachTime);

void BM_InputFrame(benchmark::State& state) {
  FakeClock clock;
  async::MainLoop mainLoop(clock);
  WorldSettings settings;
  settings.Log = std::make_shared<CapturingEngineLog>();
  World world(std::move(settings));
  FrameLoop loop(world, mainLoop);
  Input& input = Input::Of(world);
  // The touch begins once, outside the timing, and is never ended, so every Moved event in the
  // loop continues finger 0.
  input.Post(TouchEvent{0, TouchPhase::Began, {10, 10}});
  float x = 10;
  bool down = false;
  for (auto _ : state) {
    input.Post(TouchEvent{0, TouchPhase::Moved, {x += 1, 10}});
    // The assignment flips the state before it is posted: pressed in the first frame, released in
    // the second, so every frame carries a button change.
    input.Post(ButtonEvent{"Fire3", down = !down});
    input.Post(AxisEvent{"Horizontal", 0.5f});
    clock.Advance(std::chrono::milliseconds(16));
    loop.Step();
  }
}
BENCHMARK(BM_InputFrame);

}  // namespace
}  // namespace cairn::engine
