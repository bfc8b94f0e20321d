// The trigger finders: which configured trigger applies to an event, by item or by kind, and by
// the exact count of what happened so far.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "logic/common/trigger_finders.h"

namespace cairn {
namespace {

// Checks how the finders choose a configured trigger, using small in-memory sources. Two finders
// take the first trigger listed, one for a kind and item, the other for the kind alone. The two
// count finders also ask a count source and take the first trigger whose count equals the answer.
// A source answers null where no list exists, and the finders must treat that like an empty list.
enum class Kind { Craft, Kill };

struct TestTrigger final : ICountable {
  TestTrigger(std::string name, int32_t count) : Name(std::move(name)), Count(count) {}
  int32_t GetCount() const override { return Count; }
  std::string Name;
  int32_t Count;
};

class TestTriggers final : public ITriggersSource<TestTrigger, Kind> {
 public:
  std::map<std::pair<Kind, std::string>, std::vector<TestTrigger>> ById;
  std::map<Kind, std::vector<TestTrigger>> ByKind;
  // Null means no list was configured, while an empty list is still a valid pointer; the tests use
  // both. The pointer leads into the map, so it holds only while that entry stays there.
  const std::vector<TestTrigger>* GetTriggers(Kind type, const std::string& itemId) const override {
    auto it = ById.find({type, itemId});
    return it == ById.end() ? nullptr : &it->second;
  }
  const std::vector<TestTrigger>* GetTriggers(Kind type) const override {
    auto it = ByKind.find(type);
    return it == ByKind.end() ? nullptr : &it->second;
  }
};

class TestCounts final : public ICountSource<Kind> {
 public:
  std::map<std::string, int32_t> Counts;  // by item; "" for the kind as a whole
  // Mutable because GetCount is const; it lets a test see which item a finder asked about.
  mutable std::vector<std::string> Asked;
  // The kind is ignored, so all kinds share one count per item. An item without an entry counts as
  // 0, which can still match a trigger set at 0.
  int32_t GetCount(Kind, const std::string& itemId) const override {
    Asked.push_back(itemId);
    auto it = Counts.find(itemId);
    return it == Counts.end() ? 0 : it->second;
  }
};

// Fits finders over lists of records. A finder over a list of pointers returns a pointer to a
// pointer, so the last test calls Find itself.
template <class Finder>
std::string Found(const Finder& finder, Kind kind, const std::string& item) {
  const TestTrigger* found = finder.Find(kind, item);
  return found == nullptr ? "none" : found->Name;
}

TEST(TriggerFinders, PickTheFirstTriggerOfTheItemOrTheKind) {
  TestTriggers source;
  source.ById[{Kind::Craft, "axe"}] = {{"axe-1", 1}, {"axe-2", 2}};
  source.ById[{Kind::Craft, "rope"}] = {};
  source.ByKind[Kind::Craft] = {{"craft-any", 5}, {"craft-more", 6}};
  const ByIdTriggerFinder<TestTrigger, Kind> byId(source);
  const ByTypeTriggerFinder<TestTrigger, Kind> byType(source);

  EXPECT_EQ(Found(byId, Kind::Craft, "axe"), "axe-1");
  EXPECT_EQ(Found(byId, Kind::Craft, "rope"), "none") << "an empty list";
  EXPECT_EQ(Found(byId, Kind::Craft, "net"), "none") << "no list";
  for (const char* item : {"axe", "rope", "", "net"}) EXPECT_EQ(Found(byType, Kind::Craft, item), "craft-any") << item;
  EXPECT_EQ(Found(byType, Kind::Kill, "axe"), "none");
}

TEST(TriggerFinders, CountFindersFireAtTheExactCountOnly) {
  TestTriggers source;
  // crab-3 and crab-3b share a count to show that the earlier one in the list wins.
  source.ById[{Kind::Kill, "crab"}] = {{"crab-0", 0}, {"crab-3", 3}, {"crab-3b", 3}};
  source.ByKind[Kind::Kill] = {{"kills-2", 2}, {"kills-4", 4}};
  TestCounts counts;
  const ByIdCountTriggerFinder<TestTrigger, Kind> byId(source, counts);
  const ByTypeCountTriggerFinder<TestTrigger, Kind> byType(source, counts);

  struct Case {
    int32_t crabs;
    int32_t all;
    std::string byId;
    std::string byType;
  };
  const std::vector<Case> cases{
      {0, 0, "crab-0", "none"},
      {3, 2, "crab-3", "kills-2"},
      {4, 3, "none", "none"},  // past 3, not at 4: nothing
      {2, 4, "none", "kills-4"},
  };
  for (const Case& c : cases) {
    // The two counts differ in most rows, so reading the wrong one shows. With 3 crabs and 2 in
    // all, the item finder would miss crab-3 if it used 2, and the kind finder would miss kills-2
    // if it used 3.
    counts.Counts = {{"crab", c.crabs}, {"", c.all}};
    EXPECT_EQ(Found(byId, Kind::Kill, "crab"), c.byId) << c.crabs;
    EXPECT_EQ(Found(byType, Kind::Kill, "crab"), c.byType) << c.all;
  }
  // The rows above have already filled the list, so it is emptied to hold this one query.
  counts.Asked.clear();
  Found(byType, Kind::Kill, "crab");
  EXPECT_EQ(counts.Asked, std::vector<std::string>{""}) << "the kind's count is asked without the item";
  EXPECT_EQ(Found(byId, Kind::Kill, "eel"), "none") << "no list";
}

TEST(TriggerFinders, RecordsListedByPointerAreCountedThroughThePointer) {
  const TestTrigger first("first", 1);
  const TestTrigger second("second", 2);
  struct PointerTriggers final : ITriggersSource<const TestTrigger*, Kind> {
    std::vector<const TestTrigger*> List;
    const std::vector<const TestTrigger*>* GetTriggers(Kind, const std::string&) const override { return &List; }
    const std::vector<const TestTrigger*>* GetTriggers(Kind) const override { return &List; }
  } source;
  source.List = {&first, &second};
  TestCounts counts;
  counts.Counts = {{"x", 2}};
  const ByIdCountTriggerFinder<const TestTrigger*, Kind> finder(source, counts);
  // The result points at the list's element, itself a pointer. A count of 2 passes over first,
  // which is set at 1, and dereferencing once must give the address of second, not of a copy.
  const TestTrigger* const* found = finder.Find(Kind::Craft, "x");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, &second);
}

}  // namespace
}  // namespace cairn
