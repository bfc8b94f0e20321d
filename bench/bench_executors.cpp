// The command path of the shipped game, end to end: the JSON-saving double executor runs one
// small command on two cores (each recomputing its modules hash), compares the hashes and
// rewrites save.bin as JSON in a temporary folder. The parts are measured apart as well: the
// two runs without the save, the JSON text alone and the durable file replacement alone, for
// a state of about 200 KB of JSON.
//
// Argument: integers in the one big state (12,000 give about 155 KB of JSON, 15,500 about 200 KB,
// 60,000 about 830 KB, 75,000 about 1 MB).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/logic_core_doubles.h"
#include "core/hash_helper.h"
#include "core/logging/logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/modules/module_declaration.h"
#include "platform/fs/durable_file.h"
#include "serialization/executors/local_json_double_logic_command_executor.h"
#include "serialization/json/json_save_file_utility.h"
#include "serialization/json/json_state_format.h"

namespace cairn {
namespace {

int g_items = 0;

struct ExecBenchState final : ModuleState<ExecBenchState> {
  int32_t Value = 0;
  List<int32_t> Items;
  CAIRN_RECORD(ExecBenchState, "Bench.Executors.ExecBenchState", Class, (0, Value), (1, Items));
};

class ExecBenchBuilder final : public StateBuilder<ExecBenchState> {
 protected:
  std::shared_ptr<ExecBenchState> GetDefaultState() override {
    auto s = std::make_shared<ExecBenchState>();
    for (int k = 0; k < g_items; ++k) s->Items.push_back(k * 7919);
    return s;
  }
};

class ExecBenchModule final : public SerializableModuleBase<ExecBenchState> {
 public:
  CAIRN_MODULE(ExecBenchModule, "Bench.Executors.ExecBenchModule");
  using CairnStateBuilder = ExecBenchBuilder;
  using CairnInject = di::Inject<std::shared_ptr<ExecBenchState>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Increment));
  explicit ExecBenchModule(std::shared_ptr<ExecBenchState> s) : SerializableModuleBase(std::move(s)) {}
  void Increment() { ++State().Value; }
};

struct Fixture {
  explicit Fixture(int items) {
    g_items = items;
    json::InstallCoreJsonStateFormats();
    json::InstallJsonStateFormat<ExecBenchState>();
    library.AddModule<ExecBenchModule>();
    settings = std::make_shared<SharedLogicSettings>(std::make_shared<SerializerBase>(),
                                                     std::make_shared<NullLoggerFactory>(), nullptr,
                                                     std::make_shared<SharedLogicHashMaps>(library),
                                                     std::make_shared<bench::QuietAnalytics>(), std::nullopt, timer);
    core = std::make_unique<SharedLogicCore>(settings);
    folder = std::filesystem::temp_directory_path() / ("cairn-bench-exec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  CodeLibrary library{"Bench.Executors"};
  std::shared_ptr<bench::FixedTimer> timer = std::make_shared<bench::FixedTimer>(int64_t{4'000'000'000'000});
  std::shared_ptr<SharedLogicSettings> settings;
  std::unique_ptr<SharedLogicCore> core;
  std::filesystem::path folder;
};

void RunCommands(benchmark::State& state, bool save) {
  Fixture f(static_cast<int>(state.range(0)));
  LocalJsonDoubleLogicCommandExecutor exec(*f.core, *f.timer, save ? SavePath(f.folder / "save.bin") : std::nullopt);
  const int32_t id = HashHelper::ComputeMethodHash(ExecBenchModule::CairnTypeName, "Increment");
  for (auto _ : state) exec.ProcessCommand<TVoid>(id, std::nullopt);
  state.counters["json_bytes"] = static_cast<double>(json::JsonSaveFileUtility::WriteModuleStates(f.core->ModulesStates()).size());
}

// The command's own thread: both cores, the hash and the kill-safe save; the flush to the device
// runs on the save's flusher meanwhile.
void BM_DoubleExecutorCommandWithJsonSave(benchmark::State& state) { RunCommands(state, true); }

// The same up to durability: each command waits for its save to be flushed to the device.
void BM_DoubleExecutorCommandToDurability(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  LocalJsonDoubleLogicCommandExecutor exec(*f.core, *f.timer, SavePath(f.folder / "save.bin"));
  const int32_t id = HashHelper::ComputeMethodHash(ExecBenchModule::CairnTypeName, "Increment");
  for (auto _ : state) {
    exec.ProcessCommand<TVoid>(id, std::nullopt);
    exec.FlushSave();
  }
}
void BM_DoubleExecutorCommandWithoutSave(benchmark::State& state) { RunCommands(state, false); }

void BM_JsonSaveText(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  std::string text;
  for (auto _ : state) {
    text.clear();
    json::JsonSaveFileUtility::WriteModuleStates(f.core->ModulesStates(), text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["json_bytes"] = static_cast<double>(text.size());
}

void BM_JsonSaveWhole(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  JsonSaveWriter writer;
  auto log = StderrEngineLog::Shared();
  for (auto _ : state) writer.Write(f.core->ModulesStates(), f.folder / "save.bin", *log);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(writer.LastText().size()));
  state.counters["json_bytes"] = static_cast<double>(writer.LastText().size());
}

void BM_DurableReplaceOnly(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  const std::string text = json::JsonSaveFileUtility::WriteModuleStates(f.core->ModulesStates());
  for (auto _ : state) WriteFileAtomically(f.folder / "save.bin", std::string_view(text));
  state.counters["json_bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_DoubleExecutorCommandWithJsonSave)->Arg(10)->Arg(12000)->Arg(15500)->Arg(60000)->Arg(75000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleExecutorCommandToDurability)->Arg(12000)->Arg(15500)->Arg(60000)->Arg(75000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleExecutorCommandWithoutSave)->Arg(10)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSaveText)->Arg(12000)->Arg(15500)->Arg(75000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSaveWhole)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableReplaceOnly)->Arg(10)->Arg(12000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cairn
