// Settings containers keyed by data assets, the make-once cache and the spreadsheet references.

#include "framework/services/id_relations.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/config_sheet.h"
#include "framework/services/dictionary_cache.h"
#include "framework/types/type_registry.h"

namespace cairn {
namespace {

// Stands in as the key type for the asset containers below. It adds nothing to the base, so two
// instances can carry equal names and still be different objects, which the tests use to tell
// lookup by object from lookup by name.
struct AdPlacement final : engine::Asset {
  explicit AdPlacement(std::string name) : Asset(std::move(name)) {}
};
using Placement = std::shared_ptr<AdPlacement>;

Placement Make(const char* name) { return std::make_shared<AdPlacement>(name); }

TEST(IdRelationsTest, LookupsGiveTheEarliestElementThatHoldsTheKey) {
  const Placement rewarded = Make("Rewarded");
  const Placement interstitial = Make("Interstitial");
  const Placement banner = Make("Banner");
  const Placement unlisted = Make("Unlisted");
  IdRelations<AdPlacement, float> delays;
  delays.Add({rewarded, nullptr}, 30.0f);
  delays.Add({interstitial, rewarded}, 60.0f);  // rewarded again: never reached
  delays.Add({}, 90.0f);                        // no keys: matches nothing

  // One lookup by asset object. `value` is what both lookup methods must give, so for a miss it
  // holds the 0.0f that comes back in place of a delay.
  struct Case {
    const char* name;
    Placement key;
    bool found;
    float value;
  };
  const std::vector<Case> cases = {
      {"first element", rewarded, true, 30.0f},
      {"second element", interstitial, true, 60.0f},
      {"in no element", unlisted, false, 0.0f},
      {"no key", nullptr, false, 0.0f},
      {"another asset of the same name", Make("Rewarded"), false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1, a number no row expects, so a miss passes only if TryGetValue itself writes 0
    // into the output.
    float value = -1.0f;
    EXPECT_EQ(delays.TryGetValue(c.key, value), c.found);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(delays.GetValue(c.key), c.value);
  }
  // The same table also answers to an asset's name. "Interstitial" is the first key of the second
  // element, hence 60.
  float value = -1.0f;
  EXPECT_TRUE(delays.TryGetValue(std::string_view("Interstitial"), value));
  EXPECT_EQ(value, 60.0f);
  EXPECT_FALSE(delays.TryGetValue(std::string_view("rewarded"), value)) << "names match with their letter case";
  // `value` still held 60 from the lookup before, so this shows that a miss by name clears the
  // output as well.
  EXPECT_EQ(value, 0.0f);
  // The banner asset exists but was not added to `delays`; a lookup goes by the table's own keys.
  EXPECT_FALSE(delays.TryGetValue(std::string_view("Banner"), value));

  // A table of objects gives none for a miss.
  IdRelations<AdPlacement, std::shared_ptr<AdPlacement>> units;
  units.Add({rewarded}, banner);
  EXPECT_EQ(units.GetValue(rewarded), banner);
  EXPECT_EQ(units.GetValue(interstitial), nullptr);
}

TEST(IdRelationsTest, KeysAndValuesAreTakenAtLoadWhileLookupsSeeEveryElement) {
  const Placement a = Make("A");
  const Placement b = Make("B");
  const Placement c = Make("C");
  IdRelations<AdPlacement, int> table;
  EXPECT_EQ(table.begin(), table.end());
  // Two elements with three keys between them. Keys() runs the key arrays together as a, b, c,
  // while Values() has one entry per element, so the two lists can't be paired by index.
  table.Add({a, b}, 1);
  table.Add({c}, 2);
  // The two serialization callbacks, run in this order, stand for a load. Keys() and Values() are
  // compared only after them, because that is when both lists are filled.
  table.OnBeforeSerialize();
  table.OnAfterDeserialize();
  EXPECT_EQ(table.Keys(), (IdRelations<AdPlacement, int>::KeyArray{a, b, c}));
  EXPECT_EQ(table.Values(), (std::vector<int>{1, 2}));

  const Placement d = Make("D");
  // Added after the load, so it shows the difference between the two views: lookup and iteration
  // see three elements, while Values() still lists two.
  table.Add({d}, 3);
  EXPECT_EQ(table.GetValue(d), 3);
  EXPECT_EQ(std::distance(table.begin(), table.end()), 3);
  EXPECT_EQ(table.Values(), (std::vector<int>{1, 2})) << "not taken again until the next load";

  // Deconstruct hands out the stored key array itself.
  IdRelations<AdPlacement, int>::KeyArray* keys = nullptr;
  int value = 0;
  table.begin()->Deconstruct(keys, value);
  EXPECT_EQ(value, 1);
  // Writes through the pointer into the table. Asset d is now a key of both the first and the
  // third element, and the earlier one wins, so its value changes from 3 to 1.
  keys->push_back(d);
  EXPECT_EQ(table.begin()->Keys().size(), 3u);
  EXPECT_EQ(table.GetValue(d), 1) << "the first element now holds d as well";
}

TEST(IdsCollectionTest, ItemsAreFoundByTheirExactNameFirstInOrder) {
  IdsCollection<AdPlacement> placements;
  const Placement first = Make("Rewarded");
  const Placement second = Make("Rewarded");
  // An empty entry is kept and counts towards the distance of 3 below. Lookup by name has to step
  // over it to reach the first real item.
  placements.Add(nullptr);
  placements.Add(first);
  placements.Add(second);
  Placement found;
  EXPECT_TRUE(placements.TryGetByName("Rewarded", found));
  EXPECT_EQ(found, first);
  // `found` still points at the first item here, so the null check that follows proves that a
  // failed lookup resets it.
  EXPECT_FALSE(placements.TryGetByName("rewarded", found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(placements.TryGetByName("", found));
  EXPECT_EQ(std::distance(placements.begin(), placements.end()), 3);
  EXPECT_EQ(IdsCollection<AdPlacement>::collection_Name, "collection");
}

TEST(DictionaryCacheTest, EachKeyIsMadeOnceAndNoKeyMakesNothing) {
  int made = 0;
  // The factory counts its calls and gives null for an empty string. It dereferences the key
  // without a check, so the cache must not call it for a null key.
  DictionaryCache<const std::string*, std::shared_ptr<std::string>> cache([&](const std::string* key) {
    ++made;
    return key->empty() ? nullptr : std::make_shared<std::string>(*key + "!");
  });
  const std::string hello = "hello";
  const std::string empty;
  // The key is the string's address, not its text, so later lookups have to pass the same object
  // to hit the same entry.
  const std::shared_ptr<std::string> value = cache[&hello];
  EXPECT_EQ(*value, "hello!");
  EXPECT_EQ(cache[&hello], value);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(cache[&empty], nullptr);
  EXPECT_EQ(cache[&empty], nullptr) << "an empty result is kept too";
  EXPECT_EQ(made, 2);
  // A null key is answered with an empty value before the factory is reached. It adds no entry
  // either: Count stays at 2, for `hello` and `empty`.
  EXPECT_EQ(cache[nullptr], nullptr);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(cache.Count(), 2);
  const auto written = std::make_shared<std::string>("written");
  // Set replaces the value already made for this key without calling the factory, so `made` stays
  // at 2.
  cache.Set(&hello, written);
  EXPECT_EQ(cache[&hello], written);
  EXPECT_EQ(made, 2);

  // The factory's exception passes through to the caller, and no half-made entry is left behind:
  // the count is still 0 afterwards.
  DictionaryCache<std::string, int> failing([](const std::string&) -> int { throw std::runtime_error("no"); });
  EXPECT_THROW(static_cast<void>(failing["x"]), std::runtime_error);
  EXPECT_EQ(failing.Count(), 0);
}

TEST(ConfigSheetTest, SheetsKnowTheirSpreadSheet) {
  const auto spreadSheet = std::make_shared<ConfigSpreadSheet>("Balance", "sheet-1", "Balance tables");
  const auto items = std::make_shared<ConfigSheet>("Items", spreadSheet, "gid-7", "Items");
  // Passing the spreadsheet to the sheet's constructor links them one way only. The sheet must
  // also be put in the collection before TryGetByName can find it.
  spreadSheet->Collection().push_back(items);
  // This ID comes from the spreadsheet the sheet was given, while "gid-7" is the sheet's own.
  // Without a spreadsheet, as for "Loose" below, it is an empty string.
  EXPECT_EQ(items->SpreadSheetId(), "sheet-1");
  EXPECT_EQ(items->SheetId(), "gid-7");
  std::shared_ptr<ConfigSheet> found;
  EXPECT_TRUE(spreadSheet->TryGetByName("Items", found));
  EXPECT_EQ(found, items);
  EXPECT_EQ(ConfigSheet("Loose", {}, "gid-8", "Loose").SpreadSheetId(), "");
  // The spreadsheet is a collection of sheets to the registry as well.
  const types::Type type = types::TypeOf<ConfigSpreadSheet>();
  ASSERT_NE(type, nullptr);
  // Checks the base in two parts, first the open template and then its argument, so the registry
  // must describe the base as IdsCollection over ConfigSheet.
  EXPECT_EQ(type->BaseType()->GenericTypeDefinition(), types::ApplicationTypes().GenericDefinition<IdsCollection>());
  EXPECT_EQ(type->BaseType()->GenericTypeArguments().front(), types::TypeOf<ConfigSheet>());
}

}  // namespace
}  // namespace cairn
