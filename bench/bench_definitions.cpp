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
// is spread over threads the calling thread's CPU time does not see. Last, a hand-written
// On-Demand loader of the game-shaped document's five most frequent record classes beside the
// generic load of the same collections.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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
#include "core/hashing/string_hash.h"
#include "core/logging/logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/game_library.h"
#include "logic/items/drop_defs.h"
#include "logic/locations/island_maps.h"
#include "logic/progression/achievement_defs.h"
#include "logic/survival/player_stats.h"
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

// ---- A hand-written loader of the game-shaped document's five most frequent record classes ----
//
// What a developer would write for these five classes alone with simdjson's On-Demand API: one
// pass over the document, each member's text read by hand into the very records the load makes,
// with the same after-read hooks, an id index by hash and a check that ids are unique. Every
// member is a JSON text inside a JSON string, as in the document. The generic load of a document
// of the same collections is measured beside it, on one thread as this is.

constexpr std::string_view kHandWrittenClasses[] = {
    "CommonModules.CharacterStatsConfig", "CommonModules.AchievementsTaskDef", "SharedLogic.Defs.Items.GameItemDef",
    "CommonModules.LocationObjectsPreset", "CommonModules.BlockDiceDef"};

// The game-shaped document's collections of the five classes, as they stand in it.
const std::string& FiveClassesDocument() {
  static const std::string text = [] {
    const auto grown = nlohmann::ordered_json::parse(GameShapedDocument());
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& c : grown) {
      const std::string type = c["TypeName"].get<std::string>();
      for (const std::string_view kept : kHandWrittenClasses)
        if (type == kept) out.push_back(c);
    }
    return out.dump();
  }();
  return text;
}

[[noreturn]] void HandFail(std::string_view what, std::string_view text) {
  throw std::runtime_error("hand-written load: " + std::string(what) + ": " + std::string(text));
}

// A JSON text's string: quoted, escapes only through a parse of its own.
std::string HandText(std::string_view json) {
  if (json.size() < 2 || json.front() != '"' || json.back() != '"') HandFail("expected a text", json);
  const std::string_view inner = json.substr(1, json.size() - 2);
  if (inner.find('\\') == std::string_view::npos) return std::string(inner);
  simdjson::dom::parser parser;
  std::string_view unescaped;
  if (parser.parse(json.data(), json.size()).get_string().get(unescaped)) HandFail("a bad text", json);
  return std::string(unescaped);
}

template <class I>
I HandInteger(std::string_view json) {
  I value{};
  const auto [end, error] = std::from_chars(json.data(), json.data() + json.size(), value);
  if (error != std::errc() || end != json.data() + json.size()) HandFail("expected an integer", json);
  return value;
}

float HandFloat(std::string_view json) {
  double value = 0;
  const auto [end, error] = std::from_chars(json.data(), json.data() + json.size(), value);
  if (error != std::errc() || end != json.data() + json.size()) HandFail("expected a number", json);
  return static_cast<float>(value);
}

RarityType HandRarity(std::string_view json) {
  if (json.empty() || json.front() != '"') return static_cast<RarityType>(HandInteger<int32_t>(json));
  const std::string name = HandText(json);
  if (name == "norarity") return RarityType::norarity;
  if (name == "uncommon") return RarityType::uncommon;
  if (name == "rare") return RarityType::rare;
  if (name == "mythical") return RarityType::mythical;
  HandFail("an unknown rarity", json);
}

// Splits a flat JSON array or object of plain values at its commas: the member texts here hold
// no nested containers and no commas inside texts.
template <class Each>
void HandItems(std::string_view json, char open, char close, Each&& each) {
  if (json.size() < 2 || json.front() != open || json.back() != close) HandFail("expected a container", json);
  std::string_view rest = json.substr(1, json.size() - 2);
  const auto trim = [](std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\n')) t.remove_suffix(1);
    return t;
  };
  if (trim(rest).empty()) return;
  while (true) {
    const size_t comma = rest.find(',');
    each(trim(rest.substr(0, comma)));
    if (comma == std::string_view::npos) return;
    rest.remove_prefix(comma + 1);
  }
}

List<std::string> HandTexts(std::string_view json) {
  List<std::string> out;
  if (json == "null") return out;
  HandItems(json, '[', ']', [&](std::string_view item) { out.push_back(HandText(item)); });
  return out;
}

Dictionary<std::string, int32_t> HandCounts(std::string_view json) {
  Dictionary<std::string, int32_t> out;
  HandItems(json, '{', '}', [&](std::string_view item) {
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) HandFail("expected a member", item);
    std::string_view key = item.substr(0, colon);
    std::string_view value = item.substr(colon + 1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (!out.TryAdd(HandText(key), HandInteger<int32_t>(value))) HandFail("a key given twice", item);
  });
  return out;
}

struct HandLoaded {
  std::vector<std::shared_ptr<const CharacterStatsConfig>> Stats;
  std::vector<std::shared_ptr<const AchievementsTaskDef>> Tasks;
  std::vector<std::shared_ptr<const GameItemDef>> Items;
  std::vector<std::shared_ptr<const LocationObjectsPreset>> Presets;
  std::vector<std::shared_ptr<const BlockDiceDef>> Dice;
  IdHashTable ById;
};

// Each member of a record: its name and its JSON text.
template <class Each>
void HandMembers(simdjson::ondemand::object record, Each&& each) {
  for (auto field : record) {
    std::string_view name;
    std::string_view text;
    if (field.unescaped_key().get(name) || field.value().get_string().get(text)) HandFail("a bad member", name);
    each(name, text);
  }
}

void HandAddId(HandLoaded& out, const IWithIdItemDefinition& record) {
  const std::string& id = *record.GetId();
  if (out.ById.TryAdd(StringHash(std::string_view(id)), &record) != nullptr) HandFail("an id given twice", id);
}

HandLoaded HandLoad(const std::string& json) {
  HandLoaded out;
  const simdjson::padded_string padded(json);
  simdjson::ondemand::parser parser;
  simdjson::ondemand::document document = parser.iterate(padded);
  for (auto entry : document.get_array()) {
    simdjson::ondemand::object collection = entry.get_object();
    std::string_view type;
    if (collection["TypeName"].get_string().get(type)) HandFail("a collection without a type", "");
    simdjson::ondemand::array records = collection["Data"].get_array();
    for (auto element : records) {
      simdjson::ondemand::object record = element.get_object();
      if (type == "CommonModules.CharacterStatsConfig") {
        auto r = std::make_shared<CharacterStatsConfig>();
        HandMembers(record, [&](std::string_view name, std::string_view text) {
          if (name == "statType") r->StatType = static_cast<Stats>(HandInteger<int32_t>(text));
          else if (name == "default") r->Default = HandFloat(text);
          else HandFail("an unknown member", name);
        });
        out.Stats.push_back(std::move(r));
      } else if (type == "CommonModules.AchievementsTaskDef") {
        auto r = std::make_shared<AchievementsTaskDef>();
        HandMembers(record, [&](std::string_view name, std::string_view text) {
          if (name == "id") r->Id = HandText(text);
          else if (name == "count") r->Count = HandInteger<int32_t>(text);
          else if (name == "taskType") r->TaskType = static_cast<AchievementTaskTypes>(HandInteger<int32_t>(text));
          else if (name == "rewards") r->Rewards = HandCounts(text);
          // The lists as the record's after-read hook leaves them (a null list is empty).
          else if (name == "param1") r->Param1 = HandTexts(text);
          else if (name == "param2") r->Param2 = HandTexts(text);
          else if (name == "param3") r->Param3 = HandTexts(text);
          else HandFail("an unknown member", name);
        });
        HandAddId(out, *r);
        out.Tasks.push_back(std::move(r));
      } else if (type == "SharedLogic.Defs.Items.GameItemDef") {
        auto r = std::make_shared<GameItemDef>();
        HandMembers(record, [&](std::string_view name, std::string_view text) {
          if (name == "id") r->Id = HandText(text);
          else if (name == "rarity") r->Rarity = HandRarity(text);
          else if (name == "stackSize") r->StackSize = HandInteger<int32_t>(text);
          else HandFail("an unknown member", name);
        });
        HandAddId(out, *r);
        out.Items.push_back(std::move(r));
      } else if (type == "CommonModules.LocationObjectsPreset") {
        auto r = std::make_shared<LocationObjectsPreset>();
        HandMembers(record, [&](std::string_view name, std::string_view text) {
          if (name == "id") r->Id = HandText(text);
          else if (name == "allowedIds") r->AllowedIds = HandTexts(text);
          else HandFail("an unknown member", name);
        });
        HandAddId(out, *r);
        out.Presets.push_back(std::move(r));
      } else if (type == "CommonModules.BlockDiceDef") {
        auto r = std::make_shared<BlockDiceDef>();
        HandMembers(record, [&](std::string_view name, std::string_view text) {
          if (name == "blockId") r->BlockId = HandText(text);
          else if (name == "id") r->Id = HandText(text);
          else if (name == "count") r->Count = HandInteger<int32_t>(text);
          else if (name == "weight") r->Weight = HandFloat(text);
          else if (name == "durabilityMinMult") r->DurabilityMinMult = HandFloat(text);
          else if (name == "durabilityMaxMult") r->DurabilityMaxMult = HandFloat(text);
          else if (name == "controlledDropsCount") r->ControlledDropsCount = HandInteger<uint32_t>(text);
          else if (name == "lootBoxStarRarityCount") r->LootBoxStarRarityCount = HandInteger<uint32_t>(text);
          else HandFail("an unknown member", name);
        });
        r->CairnOnAfterDeserialize();
        out.Dice.push_back(std::move(r));
      } else {
        HandFail("a class the hand-written load does not read", type);
      }
    }
  }
  return out;
}

// The hand-written load's records against the generic load's, member by member.
void CheckHandWrittenAgrees(const HandLoaded& hand, const Definitions& defs) {
  const auto same = [](bool equal, std::string_view what) {
    if (!equal) throw std::logic_error("the hand-written load and the generic one disagree on " + std::string(what));
  };
  const auto stats = defs.GetAll<CharacterStatsConfig>();
  same(stats.size() == hand.Stats.size(), "the stats");
  for (size_t i = 0; i < stats.size(); ++i)
    same(stats[i]->StatType == hand.Stats[i]->StatType && std::bit_cast<uint32_t>(stats[i]->Default) == std::bit_cast<uint32_t>(hand.Stats[i]->Default), "a stat");
  const auto tasks = defs.GetAll<AchievementsTaskDef>();
  same(tasks.size() == hand.Tasks.size(), "the tasks");
  for (size_t i = 0; i < tasks.size(); ++i) {
    const AchievementsTaskDef& a = *tasks[i];
    const AchievementsTaskDef& b = *hand.Tasks[i];
    same(a.Id == b.Id && a.Count == b.Count && a.TaskType == b.TaskType && a.Param1 == b.Param1 && a.Param2 == b.Param2 &&
             a.Param3 == b.Param3 && a.Rewards.size() == b.Rewards.size(), "a task");
    auto other = b.Rewards.begin();
    for (const auto& e : a.Rewards) {
      same(e.Key == other->Key && e.Value == other->Value, "a task's rewards");
      ++other;
    }
  }
  const auto items = defs.GetAll<GameItemDef>();
  same(items.size() == hand.Items.size(), "the items");
  for (size_t i = 0; i < items.size(); ++i)
    same(items[i]->Id == hand.Items[i]->Id && items[i]->Rarity == hand.Items[i]->Rarity && items[i]->StackSize == hand.Items[i]->StackSize, "an item");
  const auto presets = defs.GetAll<LocationObjectsPreset>();
  same(presets.size() == hand.Presets.size(), "the presets");
  for (size_t i = 0; i < presets.size(); ++i)
    same(presets[i]->Id == hand.Presets[i]->Id && presets[i]->AllowedIds == hand.Presets[i]->AllowedIds, "a preset");
  const auto dice = defs.GetAll<BlockDiceDef>();
  same(dice.size() == hand.Dice.size(), "the dice");
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (size_t i = 0; i < dice.size(); ++i) {
    const BlockDiceDef& a = *dice[i];
    const BlockDiceDef& b = *hand.Dice[i];
    same(a.BlockId == b.BlockId && a.Id == b.Id && a.Count == b.Count && bits(a.Weight) == bits(b.Weight) &&
             bits(a.DurabilityMinMult) == bits(b.DurabilityMinMult) && bits(a.DurabilityMaxMult) == bits(b.DurabilityMaxMult) &&
             a.ControlledDropsCount == b.ControlledDropsCount && a.LootBoxStarRarityCount == b.LootBoxStarRarityCount &&
             a.InternalHashCode == b.InternalHashCode, "a die");
  }
  same(defs.GetAllWithIdItemsNames().size() == hand.ById.Size(), "the ids");
}

void BM_DefinitionsHandWritten(benchmark::State& state) {
  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  const std::string& text = FiveClassesDocument();
  CheckHandWrittenAgrees(HandLoad(text), Definitions::FromDocument(text, catalogue, 1, 1));
  size_t records = 0;
  for (auto _ : state) {
    HandLoaded loaded = HandLoad(text);
    records = loaded.Stats.size() + loaded.Tasks.size() + loaded.Items.size() + loaded.Presets.size() + loaded.Dice.size();
    benchmark::DoNotOptimize(loaded.ById.Size());
    state.PauseTiming();  // as for the load, the records' destruction is not counted
    { HandLoaded gone = std::move(loaded); }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_DefinitionsHandWritten)->UseRealTime()->Unit(benchmark::kMillisecond);

// The generic load of the same document, on one thread.
void BM_DefinitionsLoadFiveClasses(benchmark::State& state) {
  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  const std::string& text = FiveClassesDocument();
  TimeLoads(state, text, [&](const std::string& t) { return Definitions::FromDocument(t, catalogue, 1, 1); });
  state.counters["records"] = static_cast<double>(Definitions::FromDocument(text, catalogue, 1).GetAll().size());
}
BENCHMARK(BM_DefinitionsLoadFiveClasses)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cairn
