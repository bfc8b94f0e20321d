/*
 * Loads small JSON documents into a Definitions store and checks what its lookups hand back, in
 * which order, and how they fail. Type names in a document are resolved through one shared
 * catalogue holding the library's item type and four types declared here. Most tests load one
 * small mixed document; three others read a generated one of 6000 records, from text, from parsed
 * collections and from several threads at once. That document numbers its records in sequence, so
 * an expected position, damage value or error message can be worked out by arithmetic. The last
 * test exercises a catalogue of its own, without any store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_reader.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"

namespace cairn::defs_test {

// An item type with fields beyond the base, used to tell lookups by exact class from lookups
// through a base. In the macro each pair gives the JSON name first and the member it fills second.
class TestWeapon : public GameItemDef {
 public:
  int32_t Damage = 0;
  int32_t Durability = 0;
  // Clone called through a GameItemDef pointer has to yield a TestWeapon with Damage and
  // Durability kept; LocalisationKeysAndClone relies on this line.
  CAIRN_CLONE(TestWeapon)
  CAIRN_DEFINITION(TestWeapon, "Tests.TestWeapon", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (damage, Damage), (durability, Durability))
};

// Has an id but is no GameItemDef. Its records therefore appear among the names of all records
// with ids, yet are missing from the item names, and asking for one as an item gives null.
class TestQuest : public WithIdItemDef {
 public:
  CAIRN_DEFINITION(TestQuest, "Tests.TestQuest", (id, Id))
};

// A record without an id, fetched by its type alone through Get<TestConfig>().
class TestConfig : public ISingleDefinition {
 public:
  int32_t StartEnergy = 0;
  CAIRN_DEFINITION(TestConfig, "Tests.TestConfig", (startEnergy, StartEnergy))
};

// The small document gives this type a collection with no records, which makes it a type that is
// present with a count of 0. GetAll then returns an empty list, whereas a type absent from the
// document makes it throw.
class TestEmpty : public IDefinition {
 public:
  int32_t X = 0;
  CAIRN_DEFINITION(TestEmpty, "Tests.TestEmpty", (x, X))
};

// A type must be registered before a document can name it, and registering the same one twice
// throws std::logic_error, so each type appears here once.
DefinitionCatalogue MakeCatalogue() {
  DefinitionCatalogue catalogue;
  RegisterCoreDefinitionTypes(catalogue);
  catalogue.Register<TestWeapon>();
  catalogue.Register<TestQuest>();
  catalogue.Register<TestConfig>();
  catalogue.Register<TestEmpty>();
  return catalogue;
}

const DefinitionCatalogue& Catalogue() {
  // Built on the first call and shared by later ones. C++ makes the initialisation of a local
  // static safe across threads, and the catalogue is const, so the overlapping loads can all read
  // it.
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  return catalogue;
}

// The 7 is the version number that Version() reports back.
Definitions Load(const std::string& json) { return Definitions::FromDocument(json, Catalogue(), 7); }

// Field values are themselves JSON held in strings, so a text id needs an inner pair of escaped
// quotes while numbers go in bare: wood becomes "\"wood\"" and 50 becomes "50". The id is inserted
// without escaping, so it must contain no quote or backslash. Rarity may be a number, as here, or
// a quoted name, as for the sword: 2 and rare read as the same value.
std::string Item(const std::string& id, int rarity, int stack) {
  return R"({"id":"\")" + id + R"(\"","rarity":")" + std::to_string(rarity) + R"(","stackSize":")" +
         std::to_string(stack) + "\"}";
}

// A fragment without braces: users put "{" before it and the Data member after it.
const char* const kItemType = R"("TypeName":"SharedLogic.Defs.Items.GameItemDef")";

// Items wood and stone, a weapon sword, a quest intro, the config, an empty collection.
const std::string kDocument = std::string("[{") + kItemType + R"(,"Data":[)" + Item("wood", 0, 50) + "," +
                              Item("stone", 2, 30) + R"(]},
  {"TypeName":"Tests.TestWeapon","Data":[{"id":"\"sword\"","rarity":"\"rare\"","stackSize":"1",
     "damage":"12","durability":"100"}]},
  {"TypeName":"Tests.TestQuest","Data":[{"id":"\"intro\""}]},
  {"TypeName":"Tests.TestConfig","Data":[{"startEnergy":"100"}]},
  {"TypeName":"Tests.TestEmpty","Data":[]},
  {"TypeName":"SharedLogic.Defs.Items.GameItemDef","Data":[)" + Item("rope", 1, 20) + "]}]";

// Copies the views into strings, so that a list can be compared by value with a vector of expected
// ids.
std::vector<std::string> Ids(std::span<const std::string_view> ids) { return {ids.begin(), ids.end()}; }
std::vector<std::string> Ids(const std::vector<std::string_view>& ids) { return {ids.begin(), ids.end()}; }

TEST(DefinitionsStore, IndexesHoldTheRecordsInDocumentOrder) {
  const Definitions defs = Load(kDocument);
  EXPECT_EQ(defs.Version(), 7);
  // Names follow the document across types, which puts rope last; GetAll() below groups by type
  // and puts it straight after stone.
  EXPECT_EQ(Ids(defs.GetAllWithIdItemsNames()), (std::vector<std::string>{"wood", "stone", "sword", "intro", "rope"}));
  EXPECT_EQ(Ids(defs.GetAllGameItemDefNames()), (std::vector<std::string>{"wood", "stone", "sword", "rope"}));

  const auto items = defs.GetAll<GameItemDef>();  // exact type: the weapon is not among them
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->Id, "wood");
  EXPECT_EQ(items[1]->Rarity, RarityType::rare);
  EXPECT_EQ(items[2]->Id, "rope");
  EXPECT_TRUE(defs.GetAll<TestEmpty>().empty());

  // Grouped by type in order of first appearance; the second item collection joins the first.
  std::vector<std::string> all;
  for (const auto& record : defs.GetAll()) {
    // The config record does not implement the id interface, so the cast gives null and a
    // placeholder takes its place in the list.
    const auto* withId = dynamic_cast<const IWithIdItemDefinition*>(record.get());
    all.push_back(withId ? *withId->GetId() : "(config)");
  }
  EXPECT_EQ(all, (std::vector<std::string>{"wood", "stone", "rope", "sword", "intro", "(config)"}));
  // Counts go by exact class: the two item collections add up to 2 + 1 = 3 and the sword is
  // counted under its own type alone.
  EXPECT_EQ(defs.CountsByType(), (std::vector<std::pair<std::string_view, size_t>>{
                                     {"SharedLogic.Defs.Items.GameItemDef", 3},
                                     {"Tests.TestWeapon", 1},
                                     {"Tests.TestQuest", 1},
                                     {"Tests.TestConfig", 1},
                                     {"Tests.TestEmpty", 0}}));
}

TEST(DefinitionsStore, LookupsByIdHashAndType) {
  const Definitions defs = Load(kDocument);
  const GameItemDef* stone = defs.Get<GameItemDef>("stone");
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->StackSize, 30);
  EXPECT_EQ(defs.Get<GameItemDef>(GameItemHashName("stone")), stone);
  EXPECT_EQ(defs.Get<GameItemDef>(GameItemHashName::FromGameItem(*stone)), stone);

  // A derived record viewed as its base, and a record of another class viewed as absent.
  const GameItemDef* sword = defs.Get<GameItemDef>("sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(dynamic_cast<const TestWeapon*>(sword)->Damage, 12);
  EXPECT_EQ(defs.Get<TestWeapon>("wood"), nullptr);
  EXPECT_EQ(defs.Get<GameItemDef>("intro"), nullptr);
  // Starts as a real record so that the null seen afterwards proves a failed TryGetValue
  // overwrites its output instead of leaving the old value.
  const GameItemDef* out = stone;
  EXPECT_FALSE(defs.TryGetValue<GameItemDef>("intro", out));
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(defs.TryGetValue<GameItemDef>(GameItemHashName("intro"), out));
  EXPECT_EQ(out, nullptr);
  const TestQuest* quest = nullptr;
  EXPECT_TRUE(defs.TryGetValue<TestQuest>(WithIdItemHashName("intro"), quest));
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->Id, "intro");
  const WithIdItemDef* any = nullptr;
  EXPECT_TRUE(defs.TryGetValue<WithIdItemDef>("wood", any));
  // Both sides must be the same object: the item pointer converts to its base for the comparison.
  EXPECT_EQ(any, defs.Get<GameItemDef>("wood"));

  // Unknown ids: Get fails, TryGetValue does not.
  EXPECT_THROW(defs.Get<GameItemDef>("gold"), DefinitionNotFoundError);
  EXPECT_THROW(defs.Get<GameItemDef>(GameItemHashName("gold")), DefinitionNotFoundError);
  EXPECT_FALSE(defs.TryGetValue<GameItemDef>("gold", out));
  EXPECT_FALSE(defs.TryGetValue<GameItemDef>(GameItemHashName("gold"), out));

  EXPECT_EQ(defs.Get<TestConfig>().StartEnergy, 100);
  EXPECT_THROW(defs.Get<GameItemDef>(std::string_view("")), DefinitionNotFoundError);
}

TEST(DefinitionsStore, RecordsHandedOutOutliveTheStore) {
  // The records share one arena; a record kept after its store is gone keeps it alive.
  std::vector<std::shared_ptr<const IDefinition>> kept;
  {
    // At 36 characters the id outgrows the buffer a std::string usually keeps inside itself, so
    // the test also covers text stored outside the record object.
    const Definitions defs = Load(std::string("[{") + kItemType + R"(,"Data":[)" +
                                  Item("an_item_id_too_long_for_a_short_text", 1, 50) + "]}]");
    // The store is destroyed at the closing brace below, before anything in the kept list is read.
    kept = defs.GetAll();
  }
  ASSERT_EQ(kept.size(), 1u);
  const auto& item = dynamic_cast<const GameItemDef&>(*kept[0]);
  EXPECT_EQ(item.Id, "an_item_id_too_long_for_a_short_text");
  EXPECT_EQ(item.StackSize, 50);
}

TEST(DefinitionsStore, IdZeroNamesTheNullRecord) {
  const Definitions defs = Load(kDocument);
  EXPECT_EQ(defs.Get<GameItemDef>(0), nullptr);  // the null record, no failure
  // Mended: through an interface that the null record implements, it came out as a record.
  EXPECT_EQ(defs.Get<IWithIdItemDefinition>(0), nullptr);
  // A hash made from a null text equals id zero and leads to the same null record.
  EXPECT_EQ(defs.Get<WithIdItemDef>(GameItemHashName(nullptr)), nullptr);
  const GameItemDef* out = nullptr;
  // Get accepts id zero and returns null, but TryGetValue reports it as not found.
  EXPECT_FALSE(defs.TryGetValue<GameItemDef>(0, out));
  std::optional<std::string_view> text = "x";
  // Hash zero is a known hash whose text is null, so the call succeeds and clears the "x". An
  // unknown hash clears the text too, which leaves the returned bool as the way to tell the two
  // apart.
  EXPECT_TRUE(defs.TryGetStringFromHash(0, text));
  EXPECT_FALSE(text.has_value());
  EXPECT_TRUE(defs.TryGetStringFromHash(GameItemHashName("rope"), text));
  EXPECT_EQ(text, "rope");
  EXPECT_FALSE(defs.TryGetStringFromHash(GameItemHashName("gold"), text));
  EXPECT_FALSE(text.has_value());
}

TEST(DefinitionsStore, EmptyDocumentHoldsOnlyTheNullRecord) {
  const Definitions defs = Load("[]");
  EXPECT_TRUE(defs.GetAll().empty());
  EXPECT_TRUE(defs.GetAllWithIdItemsNames().empty());
  std::optional<std::string_view> text;
  EXPECT_TRUE(defs.TryGetStringFromHash(0, text));
  EXPECT_FALSE(text.has_value());
  // Asking for a type the document does not mention is an error, while the untyped GetAll() above
  // just returns an empty list.
  EXPECT_THROW(defs.GetAll<GameItemDef>(), DefinitionNotFoundError);
  EXPECT_THROW(defs.Get<TestConfig>(), DefinitionNotFoundError);
}

TEST(DefinitionsStore, ItemRecordsOfDerivedTypesOnly) {
  const Definitions defs = Load(R"([{"TypeName":"Tests.TestWeapon","Data":[{"id":"\"axe\"","rarity":"0",
      "stackSize":"1","damage":"3","durability":"5"}]}])");
  // The exact type has no collection here, and a derived record does not stand in for it, although
  // the axe still counts among the item names.
  EXPECT_THROW(defs.GetAll<GameItemDef>(), DefinitionNotFoundError);
  EXPECT_EQ(Ids(defs.GetAllGameItemDefNames()), std::vector<std::string>{"axe"});
}

// A document large enough to be read in several ranges at once: 40 collections of 150 records,
// items and weapons by turns. bad, when given, spoils the record of that number; dup gives the
// record of that number the id of record 0.
std::string LargeDocument(int bad = -1, int dup = -1) {
  std::string text = "[";
  // Runs on across collections, so record r of collection c has number 150c + r: number 200 is
  // record 50 of collection 1.
  int n = 0;
  for (int c = 0; c < 40; ++c) {
    if (c) text += ',';
    const bool weapons = c % 2 == 1;
    text += weapons ? R"({"TypeName":"Tests.TestWeapon","Data":[)" : std::string("{") + kItemType + R"(,"Data":[)";
    for (int r = 0; r < 150; ++r, ++n) {
      if (r) text += ',';
      const std::string id = n == dup ? "r0" : "r" + std::to_string(n);
      // Good stacks run from 1 to 90. A stack of 0 is refused by the reader, and that is how a
      // record is spoilt. The default of -1 matches no record.
      const int stack = n == bad ? 0 : 1 + n % 90;
      if (weapons) {
        // Damage carries the record's number, which lets the order check identify a weapon without
        // parsing its id.
        text += R"({"id":"\")" + id + R"(\"","rarity":"0","stackSize":")" + std::to_string(stack) +
                R"(","damage":")" + std::to_string(n) + R"(","durability":"5"})";
      } else {
        text += Item(id, n % 4, stack);
      }
    }
    text += "]}";
  }
  return text + "]";
}

void ExpectLargeDocumentInOrder(const Definitions& defs) {
  const auto ids = defs.GetAllWithIdItemsNames();
  // A failed ASSERT returns from this helper, not from the calling test, which goes on to its next
  // load.
  ASSERT_EQ(ids.size(), 6000u);
  for (size_t n = 0; n < ids.size(); ++n) ASSERT_EQ(ids[n], "r" + std::to_string(n));
  const auto items = defs.GetAll<GameItemDef>();
  const auto weapons = defs.GetAll<TestWeapon>();
  ASSERT_EQ(items.size(), 3000u);
  ASSERT_EQ(weapons.size(), 3000u);
  // Per class in document order: collection c holds records 150c to 150c + 149.
  for (size_t k = 0; k < 3000; ++k) {
    // Item collections are the even ones, so consecutive ones start 300 records apart, and the
    // matching weapon lies 150 further on. For k = 151 the item is 1 * 300 + 1 = 301 and the
    // weapon is 451. The integer division has to come before the multiplication.
    const size_t itemNumber = (k / 150) * 300 + k % 150;
    ASSERT_EQ(items[k]->Id, "r" + std::to_string(itemNumber));
    ASSERT_EQ(weapons[k]->Damage, static_cast<int32_t>(itemNumber + 150));
    ASSERT_EQ(defs.Get<TestWeapon>(weapons[k]->Id), weapons[k]);
  }
}

TEST(DefinitionsStore, ALargeDocumentReadInRangesKeepsTheDocumentOrder) {
  {
    SCOPED_TRACE("from the text");
    ExpectLargeDocumentInOrder(Load(LargeDocument()));
  }
  {
    // More text than records: the reading threads follow the records, not the text's size.
    SCOPED_TRACE("from a text padded with white space");
    // White space after the closing bracket is valid JSON, so the expected store is unchanged.
    ExpectLargeDocumentInOrder(Load(LargeDocument() + std::string(3'000'000, ' ')));
  }
  {
    SCOPED_TRACE("from parsed collections");
    const std::string text = LargeDocument();
    // The parser owns the parsed document, so it is a named variable that outlives the reading of
    // the collections.
    simdjson::dom::parser parser;
    ExpectLargeDocumentInOrder(Definitions(ReadDefinitionCollections(parser.parse(text).value()), Catalogue(), 7));
  }
}

TEST(DefinitionsStore, LoadsThatOverlapEachReadTheWholeDocumentInOrder) {
  // The reading helpers are the program's: of loads made at once on several threads one has
  // them and the others read alone, and every load, again and again, makes the whole store.
  const std::string text = LargeDocument();
  // Sized before the threads start and not resized while they run. Each thread writes its own slot
  // alone, so no lock is needed.
  std::vector<std::unique_ptr<Definitions>> stores(4);
  std::vector<std::thread> callers;
  for (size_t i = 0; i < stores.size(); ++i) {
    // The index is captured by copy because the loop changes it while the threads run; the rest is
    // captured by reference and outlives them thanks to the join below.
    callers.emplace_back([&, i] {
      for (int round = 0; round < 3; ++round) {
        // The last argument is 1, 4, 7 or 10 depending on the caller. Each round replaces the
        // caller's previous store, so the final check sees the third.
        stores[i] = std::make_unique<Definitions>(Definitions::FromDocument(text, Catalogue(), 7, 1 + i * 3));
      }
    });
  }
  // Must come before the stores are read, and before the vector is destroyed, since destroying a
  // joinable std::thread ends the program.
  for (std::thread& caller : callers) caller.join();
  for (size_t i = 0; i < stores.size(); ++i) {
    SCOPED_TRACE("caller " + std::to_string(i));
    ExpectLargeDocumentInOrder(*stores[i]);
  }
}

TEST(DefinitionsStore, ALargeDocumentNamesItsFirstFaultWhateverTheRangeThatReadsIt) {
  struct Case {
    const char* name;
    int bad;
    int dup;
    // Searched for as a part of the error text, so a case may give just the piece that matters to
    // it.
    std::string message;
  };
  // Positions come from dividing by 150: 5990 is 39 * 150 + 140, and 4000 is 26 * 150 + 100. Where
  // a case has both a spoilt record and a duplicate, the lower number must be the one reported:
  // 4000 before 5000, then 3000 before 4000.
  const Case cases[] = {
      {"a late fault alone", 5990, -1, "collection 39 (Tests.TestWeapon), record 140 (id \"r5990\")"},
      {"an early fault before a late one", 200, -1, "collection 1 (Tests.TestWeapon), record 50 (id \"r200\")"},
      {"a duplicate far from its first", -1, 4000, "collection 26 (SharedLogic.Defs.Items.GameItemDef), record 100 "
                                                   "(id \"r0\"): duplicate id \"r0\", already used by collection 0, record 0"},
      {"a duplicate before a fault", 5000, 4000, "duplicate id \"r0\""},
      {"a fault before a duplicate", 3000, 4000, "collection 20 (SharedLogic.Defs.Items.GameItemDef), record 0 (id \"r3000\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Load(LargeDocument(c.bad, c.dup));
      // Reached when the load did not throw. This failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(DefinitionRecords, LocalisationKeysAndClone) {
  const Definitions defs = Load(kDocument);
  const GameItemDef* sword = defs.Get<GameItemDef>("sword");
  EXPECT_EQ(sword->GetNameKey(), "sword_key");
  EXPECT_EQ(sword->GetDescriptionKey(), "sword_description");
  EXPECT_EQ(sword->GetShortDescriptionKey(), "sword_short_description");
  const std::shared_ptr<GameItemDef> copy = sword->Clone();
  const GameItemDef& copied = *copy;
  // typeid applied to a reference to a polymorphic object gives its dynamic type, so this fails if
  // the clone was cut down to the base class.
  ASSERT_EQ(typeid(copied), typeid(TestWeapon));
  const auto& weapon = dynamic_cast<const TestWeapon&>(*copy);
  EXPECT_EQ(weapon.Id, "sword");
  EXPECT_EQ(weapon.Damage, 12);
  EXPECT_EQ(weapon.Durability, 100);
  EXPECT_EQ(weapon.Rarity, RarityType::rare);
  EXPECT_NE(copy.get(), sword);
  // Built directly, without a store: cloning and hashing need nothing but the record itself.
  const GameItemDef plain("wood", RarityType::mythical, 5);
  const std::shared_ptr<GameItemDef> plainCopy = plain.Clone();
  const GameItemDef& plainCopied = *plainCopy;
  EXPECT_EQ(typeid(plainCopied), typeid(GameItemDef));
  EXPECT_EQ(plain.Clone()->Rarity, RarityType::mythical);
  // A hash taken from a record equals the one made from its id text, so either can be used as a
  // lookup key.
  EXPECT_EQ(WithIdItemHashName::FromWithIdItemItem(plain), WithIdItemHashName("wood"));
  EXPECT_EQ(GameItemHashName::From(weapon), GameItemHashName("sword"));
}

TEST(DefinitionCatalogue, RefusesUnknownAndDoubleRegisteredNames) {
  DefinitionCatalogue catalogue;
  RegisterCoreDefinitionTypes(catalogue);
  EXPECT_EQ(catalogue.Size(), 1u);
  EXPECT_NE(catalogue.Find("SharedLogic.Defs.Items.GameItemDef"), nullptr);
  // Names are matched with regard to case, and Find reports a miss with null where Resolve throws.
  EXPECT_EQ(catalogue.Find("sharedlogic.defs.items.gameitemdef"), nullptr);
  EXPECT_THROW(catalogue.Register<GameItemDef>(), std::logic_error);
  try {
    catalogue.Resolve("System.IO.File");
    FAIL();
  } catch (const DefinitionsError& e) {
    EXPECT_STREQ(e.what(), "unknown definition type 'System.IO.File'");
  }
  const auto& info = catalogue.Resolve("SharedLogic.Defs.Items.GameItemDef");
  // Compares the order of the parameter names as well as the names themselves.
  EXPECT_EQ(std::vector<std::string_view>(info.ParameterNames.begin(), info.ParameterNames.end()),
            (std::vector<std::string_view>{"id", "rarity", "stackSize"}));
  EXPECT_TRUE(info.HasId);
  EXPECT_FALSE(info.IsSingle);
}

}  // namespace cairn::defs_test
