// Loading the definitions document, against simdjson's own parse of the same text. Two
// documents: a generated one of 20,000 records, half plain items and half recipe-like records
// whose ingredient lists go through the nested parse; and one shaped like the game's own, the
// bundled document's records repeated under new ids to about 2.5 MB (weapons and armour with
// dozens of text members each). The store's destruction is not counted. The load reads the
// records of a large document on up to eight threads (its parse is one); simdjson's parse runs on
// one. The client's start-up step reads the document of the core start-up benchmark, each record
// class in one collection as the client has it: parsed on the frame, built on a thread of its own
// while frames run, checked, and its status told collection by collection; beside it, the base
// load and the checks of the same document. The loads' reading threads are pinned (the
// argument: 1, or 8 as on a phone's cores); every figure is of wall time, since the load's work
// is spread over threads the calling thread's CPU time does not see.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "bench/engine_bench_world.h"
#include "bench/logic_core_doubles.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "core/defs/definition_registration.h"
#include "core/defs/definitions_document.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/logging/logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/game_library.h"
#include "serialization/core/composite_resolver_serializer.h"

namespace cairn {
namespace {

struct BenchIngredient {
  GameItemHashName Item;
  int32_t Count = 0;
  CAIRN_DEFINITION(BenchIngredient, "Bench.BenchIngredient", (item, Item), (count, Count))
};

class BenchRecipe : public GameItemDef {
 public:
  List<BenchIngredient> Ingredients;
  GameItemHashName Result;
  float Time = 0;
  int32_t Level = 0;
  bool Hidden = false;
  CAIRN_CLONE(BenchRecipe)
  CAIRN_DEFINITION(BenchRecipe, "Bench.BenchRecipe", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (ingredients, Ingredients), (result, Result), (time, Time), (level, Level), (hidden, Hidden))
};

constexpr int kRecords = 20000;

const std::string& Document() {
  static const std::string text = [] {
    std::string s = R"([{"TypeName":"SharedLogic.Defs.Items.GameItemDef","Data":[)";
    for (int i = 0; i < kRecords / 2; ++i) {
      if (i) s += ',';
      s += R"({"id":"\"item_)" + std::to_string(i) + R"(\"","rarity":")" + std::to_string(i % 4) +
           R"(","stackSize":")" + std::to_string(10 + i % 90) + "\"}";
    }
    s += R"(]},{"TypeName":"Bench.BenchRecipe","Data":[)";
    for (int i = 0; i < kRecords / 2; ++i) {
      if (i) s += ',';
      s += R"({"id":"\"recipe_)" + std::to_string(i) + R"(\"","rarity":"\"rare\"","stackSize":"1",)" +
           R"("ingredients":"[{\"item\":\"item_)" + std::to_string(i) + R"(\",\"count\":2},{\"item\":\"item_)" +
           std::to_string((i + 1) % (kRecords / 2)) + R"(\",\"count\":)" + std::to_string(i % 7 + 1) + R"(}]",)" +
           R"("result":"\"item_)" + std::to_string(i) + R"(\"","time":")" + std::to_string(i % 50) +
           R"(.25","level":")" + std::to_string(i % 30) + R"(","hidden":"false"})";
    }
    s += "]}]";
    return s;
  }();
  return text;
}

const std::string& BundledText() {
  static const std::string text = [] {
    std::ifstream in(CAIRN_BUNDLED_DEFINITIONS, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }();
  return text;
}

// The bundled document with the collections repeat(type name) chooses appended again and again,
// every id given a suffix per copy, until the text reaches about 2.5 MB; keep(type name) chooses
// the collections of the bundled document that stay.
template <class Keep, class Repeat>
std::string GrownDocument(Keep&& keep, Repeat&& repeat) {
  const auto bundled = nlohmann::ordered_json::parse(BundledText());
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& c : bundled)
    if (keep(c["TypeName"].template get<std::string>())) out.push_back(c);
  for (int copy = 0; out.dump().size() < 2'500'000; ++copy) {
    for (const auto& c : bundled) {
      if (!repeat(c["TypeName"].template get<std::string>())) continue;
      nlohmann::ordered_json collection = c;
      for (auto& record : collection["Data"]) {
        if (!record.contains("id")) continue;
        std::string id = record["id"].template get<std::string>();  // a quoted text: "\"wood\""
        id.insert(id.size() - 1, "_" + std::to_string(copy));
        record["id"] = id;
      }
      out.push_back(std::move(collection));
    }
  }
  return out.dump();
}

// The game's bundled document, its repeatable collections (not those of single-record classes)
// repeated, the single records once.
const std::string& GameShapedDocument() {
  static const std::string text = [] {
    DefinitionCatalogue catalogue;
    RegisterGameDefinitionTypes(catalogue);
    auto isSingle = [&](const std::string& type) {
      const DefinitionTypeInfo* info = catalogue.Find(type);
      if (info == nullptr) throw std::logic_error("the bundled document names an unknown type");
      return info->IsSingle;
    };
    return GrownDocument(isSingle, [&](const std::string& type) { return !isSingle(type); });
  }();
  return text;
}

// The whole bundled document with its item, weapon and armour collections repeated: a document
// a new game can start on (records no module indexes by anything but their id).
const std::string& StartUpDocument() {
  static const std::string text = GrownDocument([](const std::string&) { return true; }, [](const std::string& type) {
    return type == "SharedLogic.Defs.Items.GameItemDef" || type == "CommonModules.Weapon" ||
           type == "CommonModules.ArmorDef";
  });
  return text;
}

template <class Load>
void TimeLoads(benchmark::State& state, const std::string& text, Load&& load) {
  for (auto _ : state) {
    Definitions defs = load(text);
    benchmark::DoNotOptimize(defs.GetAllWithIdItemsNames().size());
    state.PauseTiming();  // the store's destruction is no part of a load
    { Definitions gone = std::move(defs); }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_DefinitionsLoad(benchmark::State& state) {
  DefinitionCatalogue catalogue;
  RegisterCoreDefinitionTypes(catalogue);
  catalogue.Register<BenchRecipe>();
  const auto threads = static_cast<size_t>(state.range(0));
  TimeLoads(state, Document(),
            [&](const std::string& text) { return Definitions::FromDocument(text, catalogue, 1, threads); });
  state.counters["records"] = kRecords;
}
BENCHMARK(BM_DefinitionsLoad)->ArgName("threads")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DefinitionsLoadGameShaped(benchmark::State& state) {
  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  const std::string& text = GameShapedDocument();
  const auto threads = static_cast<size_t>(state.range(0));
  TimeLoads(state, text, [&](const std::string& t) { return Definitions::FromDocument(t, catalogue, 1, threads); });
  state.counters["records"] = static_cast<double>(Definitions::FromDocument(text, catalogue, 1).GetAll().size());
}
BENCHMARK(BM_DefinitionsLoadGameShaped)->ArgName("threads")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// A document with each record class's collections joined into one, in the order of their first
// collection, as the client's start-up reads documents.
std::string OneCollectionPerClass(const std::string& text) {
  const auto grown = nlohmann::ordered_json::parse(text);
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  std::map<std::string, size_t> at;
  for (const auto& c : grown) {
    const auto [it, added] = at.try_emplace(c["TypeName"].get<std::string>(), out.size());
    if (added) {
      out.push_back(c);
    } else {
      for (const auto& record : c["Data"]) out[it->second]["Data"].push_back(record);
    }
  }
  return out.dump();
}

// The start-up document (about 2.5 MB, which the game's checks accept), one collection per class.
const std::string& StartUpStepDocument() {
  static const std::string text = OneCollectionPerClass(StartUpDocument());
  return text;
}

// What the start-up step does, on one thread besides the load's own: the base load of the same
// document and the game's checks.
void BM_DefinitionsLoadAndCheckStartUpDocument(benchmark::State& state) {
  const DefinitionCatalogue& catalogue = ClientRecordTypes();
  TimeLoads(state, StartUpStepDocument(), [&](const std::string& t) {
    Definitions defs = Definitions::FromDocument(t, catalogue, 1);
    CheckGameDefinitions(defs);
    return defs;
  });
}
BENCHMARK(BM_DefinitionsLoadAndCheckStartUpDocument)->UseRealTime()->Unit(benchmark::kMillisecond);

class CountedStatuses final : public auth::IStatusHolder {
 public:
  void SetStatus(const std::string&) override { ++told; }
  size_t told = 0;
};

// The client's start-up step as the game runs it: the parse, then the build off the frame while
// frames of a world run (on a fake clock, so a frame costs only its work), the game's checks, and
// the status of every collection.
void BM_DefinitionsStartUpStep(benchmark::State& state) {
  const std::string& text = StartUpStepDocument();
  engine::bench::FramedWorld framed;
  CountedStatuses statuses;
  size_t frames = 0;
  for (auto _ : state) {
    async::Task<std::shared_ptr<Definitions>> building =
        ClientDefinitions::InitializeAsync(framed.world, &statuses, DefinitionsDocument::Parse(text), ClientRecordTypes(), 1,
                                           [](const Definitions& store) { CheckGameDefinitions(store); });
    while (!building.IsCompleted()) {
      framed.Step();
      ++frames;
    }
    std::shared_ptr<Definitions> store = building.Result();
    benchmark::DoNotOptimize(store->GetAllWithIdItemsNames().size());
    state.PauseTiming();
    store.reset();
    building = async::Task<std::shared_ptr<Definitions>>();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DefinitionsStartUpStep)->UseRealTime()->Unit(benchmark::kMillisecond);

// simdjson's own DOM parse of the same text (a fresh parser each time, as the load uses).
void SimdjsonParses(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (parser.parse(text.data(), text.size()).get(document)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_DefinitionsSimdjsonParse(benchmark::State& state) { SimdjsonParses(state, Document()); }
BENCHMARK(BM_DefinitionsSimdjsonParse)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DefinitionsSimdjsonParseGameShaped(benchmark::State& state) { SimdjsonParses(state, GameShapedDocument()); }
BENCHMARK(BM_DefinitionsSimdjsonParseGameShaped)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new game's logic core on the game's code library: the bundled document (0) and one of about
// 2.5 MB (1). Start-up should not grow with the document's records.
void BM_LogicCoreStartUp(benchmark::State& state) {
  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  const std::string& text = state.range(0) == 0 ? BundledText() : StartUpDocument();
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(text, catalogue, 1));
  const auto hashMaps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
  for (auto _ : state) {
    auto core = std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
        CompositeResolverSerializer::Shared(), std::make_shared<NullLoggerFactory>(), defs, hashMaps,
        std::make_shared<bench::QuietAnalytics>(), std::nullopt, std::make_shared<bench::FixedTimer>(int64_t{1'700'000'000'000})));
    benchmark::DoNotOptimize(core->ModulesStates().size());
    state.PauseTiming();  // the core's destruction is no part of a start-up
    core.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(defs->GetAll().size());
}
BENCHMARK(BM_LogicCoreStartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cairn
