// Loading the definitions document, against simdjson's own parse of the same text. The
// document is generated: 20,000 records, half plain items and half recipe-like records whose
// ingredient lists go through the nested parse.

#include <benchmark/benchmark.h>

#include <string>

#include <simdjson.h>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"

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

void BM_DefinitionsLoad(benchmark::State& state) {
  DefinitionCatalogue catalogue;
  RegisterCoreDefinitionTypes(catalogue);
  catalogue.Register<BenchRecipe>();
  const std::string& text = Document();
  for (auto _ : state) {
    Definitions defs = Definitions::FromDocument(text, catalogue, 1);
    benchmark::DoNotOptimize(defs.GetAllWithIdItemsNames().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["records"] = kRecords;
}
BENCHMARK(BM_DefinitionsLoad)->Unit(benchmark::kMillisecond);

// simdjson's own DOM parse of the same text (a fresh parser each time, as the load uses).
void BM_DefinitionsSimdjsonParse(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (parser.parse(text.data(), text.size()).get(document)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DefinitionsSimdjsonParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cairn
