// Asset bundles: opening a bundle of a thousand entries from its file (read, CRC-32 checked,
// index read) and closing it again, and loading one asset by bare name from an open bundle
// (the first load makes it; the bundle keeps it).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/engine_bench_world.h"
#include "engine/resources/asset_bundle.h"
#include "platform/compression/crc32.h"

namespace cairn::engine::bench {
namespace {

namespace fs = std::filesystem;

struct ThousandEntryBundle {
  ThousandEntryBundle() {
    std::vector<AssetBundleEntry> entries;
    for (int i = 0; i < 1000; ++i) {
      const std::string name = "item_" + std::to_string(i);
      if (i % 2 == 0) {
        entries.push_back({AssetBundleEntryKind::Picture, name, "Atlasses/Items/" + name + ".picture", EncodePicture({64, 64})});
      } else {
        entries.push_back({AssetBundleEntryKind::Text, name, "Texts/" + name + ".txt", std::string(400, 'x')});
      }
    }
    const std::string bytes = WriteAssetBundle("items", entries);
    crc = crc32::Of(bytes.substr(0, bytes.size() - 4));
    path = fs::temp_directory_path() / ("cairn-bench-bundle-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~ThousandEntryBundle() { fs::remove(path); }
  fs::path path;
  std::uint32_t crc = 0;
};

const ThousandEntryBundle& Bundle() {
  static const ThousandEntryBundle bundle;
  return bundle;
}

void BM_AssetBundleOpenThousandEntries(benchmark::State& state) {
  World world(QuietWorldSettings());
  const auto& file = Bundle();
  for (auto _ : state) {
    auto bundle = AssetBundle::LoadFromFile(world, file.path, file.crc);
    benchmark::DoNotOptimize(bundle.get());
    bundle->Unload(true);
  }
}
BENCHMARK(BM_AssetBundleOpenThousandEntries);

void BM_AssetBundleLoadAssetByName(benchmark::State& state) {
  World world(QuietWorldSettings());
  const auto& file = Bundle();
  auto bundle = AssetBundle::LoadFromFile(world, file.path, file.crc);
  for (auto _ : state) benchmark::DoNotOptimize(bundle->LoadAsset<Sprite>("item_998").get());
  bundle->Unload(true);
}
BENCHMARK(BM_AssetBundleLoadAssetByName);

}  // namespace
}  // namespace cairn::engine::bench
