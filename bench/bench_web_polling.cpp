// A frame's cost of polling the web transport: idle, and with ten downloads running from the
// content network's double on this machine (each restarted when it ends, so ten always run).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/curl_web_transport.h"
#include "support/net/content_network_double.h"

namespace cairn::engine {
namespace {

// Counts what arrives and notes the end.
class CountingExchange final : public WebExchange {
 public:
  bool Head(std::int64_t, std::optional<std::int64_t>, const engine::WebHeaders&) override { return true; }
  bool Data(std::string_view bytes) override {
    received += static_cast<std::int64_t>(bytes.size());
    return true;
  }
  void Finish(WebOutcome) override { finished = true; }

  std::int64_t received = 0;
  bool finished = false;
};

void BM_WebPollIdle(benchmark::State& state) {
  CurlWebTransport transport;
  for (auto _ : state) transport.Poll();
}
BENCHMARK(BM_WebPollIdle);

void BM_WebPollTenDownloads(benchmark::State& state) {
  cairn::test::ContentNetworkDouble cdn;
  cdn.AddFile("Android/ab.1.bundle", std::string(std::size_t{16} << 20, 'b'));
  CurlWebTransport transport;
  std::vector<std::shared_ptr<CountingExchange>> running;
  std::int64_t bytes = 0;
  const auto start = [&] {
    auto exchange = std::make_shared<CountingExchange>();
    transport.Send({cdn.UrlOf("Android/ab.1.bundle"), "GET", {}, std::nullopt}, exchange);
    return exchange;
  };
  for (int i = 0; i < 10; ++i) running.push_back(start());
  for (auto _ : state) {
    transport.Poll();
    state.PauseTiming();
    for (auto& exchange : running) {
      if (!exchange->finished) continue;
      bytes += exchange->received;
      exchange = start();
    }
    state.ResumeTiming();
  }
  for (const auto& exchange : running) bytes += exchange->received;
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WebPollTenDownloads)->UseRealTime();

}  // namespace
}  // namespace cairn::engine
