// Costs of the engine layer's tweens and sound: a frame over many running tweens, and a frame
// over sounds that follow moving objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/engine_bench_world.h"
#include "engine/audio/sound_groups.h"
#include "engine/tween/tween.h"

namespace cairn::engine {
namespace {

// One frame over N endless yoyo tweens of floats, each with the default ease.
void BM_FrameOverTweens(benchmark::State& state) {
  bench::FramedWorld w;
  std::vector<float> values(static_cast<std::size_t>(state.range(0)));
  Tweens& tweens = Tweens::Of(w.world);
  for (float& v : values) {
    tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.7f).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) w.Step();
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameOverTweens)->Arg(100)->Arg(5000);

// One frame over N looping 3D sounds, each following an object that moves every frame.
void BM_FrameOverFollowingSounds(benchmark::State& state) {
  bench::FramedWorld w;
  SoundGroups& sounds = SoundGroups::Of(w.world);
  std::vector<Transform*> movers;
  for (int i = 0; i < state.range(0); ++i) {
    const std::string name = "g" + std::to_string(i);
    sounds.CreateGroup({name, {{"v", std::make_shared<AudioClip>("loop", 1000.0f)}}});
    Transform& t = w.world.CreateObject("mover").GetTransform();
    movers.push_back(&t);
    sounds.PlaySound3DFollowTransform(name, t);
  }
  float x = 0;
  for (auto _ : state) {
    x += 0.1f;
    for (Transform* t : movers) t->SetPosition({x, 0, 0});
    w.Step();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameOverFollowingSounds)->Arg(16)->Arg(256);

}  // namespace
}  // namespace cairn::engine
