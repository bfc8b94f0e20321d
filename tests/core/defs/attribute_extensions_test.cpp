// The toolset of constructor-based reading: the marked constructor and its parameters, reading
// one record object through them, the case-forgiving match, the export annotations and Clamp.

#include "core/defs/attribute_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/defs/definition_registration.h"
#include "core/defs/item_defs.h"

namespace cairn::attribute_test {

// A block class that repeats its base's three parameters ahead of its own three, which gives the
// six counted below. The list names the parameter's spelling first and the field second, and
// lookups and record members go by the first.
class TestBlock : public GameItemDef {
 public:
  float DurabilityMinMult = 0;
  float DurabilityMaxMult = 1;
  std::string Icon;
  CAIRN_CLONE(TestBlock)
  CAIRN_DEFINITION(TestBlock, "Tests.TestBlock", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (durabilityMinMult, DurabilityMinMult), (durabilityMaxMult, DurabilityMaxMult), (icon, Icon))
  static constexpr auto CairnTypeAnnotations = std::make_tuple(GooglePageRef{"Blocks and Floors"});
  // Annotations are tied to a parameter by its text name, in the parameter's spelling and not the
  // field's. The default for icon is two quote characters, a JSON text for the empty string, so a
  // lookup can tell it from the empty result of a missing annotation.
  static constexpr auto CairnParameterAnnotations =
      std::make_tuple(ParameterAnnotation<Range>{"durabilityMinMult", Range{"0", "1"}},
                      ParameterAnnotation<Range>{"durabilityMaxMult", Range{"0", "1"}},
                      ParameterAnnotation<DefaultIfEmpty>{"icon", DefaultIfEmpty{"\"\""}});
};

// Declares its own parameters, not its own annotations: it has its base's.
class TestSmallBlock : public TestBlock {
 public:
  CAIRN_CLONE(TestSmallBlock)
  CAIRN_DEFINITION(TestSmallBlock, "Tests.TestSmallBlock", (id, Id), (rarity, Rarity), (stackSize, StackSize))
};

// Both fields have the same type, so values put in by position would swap without an error; the
// swapped-order record below would show it. It carries no annotations, so a search by annotation
// must pass over it.
class TestPair : public IDefinition {
 public:
  int32_t A = 0;
  int32_t B = 0;
  CAIRN_DEFINITION(TestPair, "Tests.TestPair", (a, A), (b, B))
};

// Only its base's list: no marked constructor of its own.
class TestUnmarked : public GameItemDef {};

// Built once, on the first call, and shared by the tests. TestUnmarked is left out, so asking for
// it by name finds no constructor.
const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterCoreDefinitionTypes(c);
    c.Register<TestBlock>();
    c.Register<TestPair>();
    c.Register<TestSmallBlock>();
    return c;
  }();
  return catalogue;
}

// One record object, parsed.
struct Record {
  explicit Record(const std::string& json) : text(json) {
    // object is a view into the tree that parser owns, so it can be used only while this Record
    // lives. value() throws when the text is not a JSON object.
    object = parser.parse(text).get_object().value();
  }
  std::string text;
  simdjson::dom::parser parser;
  simdjson::dom::object object;
};

// Gives the message of a DefinitionsError, or a fixed text that no expected message equals, so a
// read that wrongly succeeds shows up as a mismatch. Other exception types pass through and fail
// the test.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const DefinitionsError& e) {
    return e.what();
  }
  return "no error";
}

TEST(AttributeExtensions, TheMarkedConstructorIsTheClassesOwnParameterList) {
  const auto params = AttributeExtensions::GetAttributeConstructor<GameItemDef>();
  ASSERT_TRUE(params);
  EXPECT_EQ(std::vector<std::string_view>(params->begin(), params->end()),
            (std::vector<std::string_view>{"id", "rarity", "stackSize"}));
  // TestUnmarked inherits a parameter list from GameItemDef, yet the query must tell an inherited
  // list from a declared one and give nothing.
  EXPECT_FALSE(AttributeExtensions::GetAttributeConstructor<TestUnmarked>()) << "none of its own";
  EXPECT_FALSE(AttributeExtensions::GetAttributeConstructor<WithIdItemDef>());
  EXPECT_EQ(AttributeExtensions::GetAttributeConstructor(Catalogue(), "Tests.TestPair")->size(), 2u);
  EXPECT_FALSE(AttributeExtensions::GetAttributeConstructor(Catalogue(), "Tests.TestUnmarked"));
  EXPECT_EQ(AttributeExtensions::GetConstructorParameters(Catalogue(), "Tests.TestBlock").size(), 6u);
  EXPECT_EQ(ErrorOf([] { AttributeExtensions::GetConstructorParameters(Catalogue(), "Tests.TestUnmarked"); }),
            "Tests.TestUnmarked has no marked constructor");
  const auto list = AttributeExtensions::CreateListOfType(Catalogue(), "Tests.TestPair");
  EXPECT_EQ(list->TypeName, "Tests.TestPair");
  EXPECT_TRUE(list->Records.empty());
  EXPECT_THROW(AttributeExtensions::CreateListOfType(Catalogue(), "Tests.TestUnmarked"), DefinitionsError);
}

TEST(AttributeExtensions, ARecordObjectIsReadThroughItsParameters) {
  // Each member value is a text that holds JSON in turn: the id decodes first to sand with its
  // quotes and then to sand alone, while 1 names the rarity by number.
  const Record sand(R"({"id":"\"sand\"","rarity":"1","stackSize":"40"})");
  const GameItemDef item = AttributeExtensions::DeserializeByConstructor<GameItemDef>(sand.object);
  EXPECT_EQ(item.Id, "sand");
  EXPECT_EQ(item.Rarity, RarityType::uncommon);
  EXPECT_EQ(item.StackSize, 40);

  const Record unquoted(R"({"id":"sand","rarity":"1","stackSize":"40"})");
  EXPECT_TRUE(ErrorOf([&] { AttributeExtensions::DeserializeByConstructor<GameItemDef>(unquoted.object); })
                  .starts_with("SharedLogic.Defs.Items.GameItemDef, member 'id': not valid JSON"));

  // Reading a record compares names in their exact case, so StackSize is refused even though the
  // matching function below pairs it with stackSize.
  const Record otherCase(R"({"id":"\"sand\"","rarity":"1","StackSize":"40"})");
  EXPECT_EQ(ErrorOf([&] { AttributeExtensions::DeserializeByConstructor<GameItemDef>(otherCase.object); }),
            "SharedLogic.Defs.Items.GameItemDef, member 'StackSize': no constructor parameter of "
            "SharedLogic.Defs.Items.GameItemDef has this name");
  const auto params = *AttributeExtensions::GetAttributeConstructor<GameItemDef>();
  EXPECT_EQ(AttributeExtensions::GetMatchingConstructorParameter("StackSize", params), "stackSize");
  EXPECT_EQ(AttributeExtensions::GetMatchingConstructorParameter("stackCount", params), std::nullopt);

  const Record extra(R"({"id":"\"sand\"","rarity":"1","stackSize":"40","weight":"2"})");
  EXPECT_EQ(ErrorOf([&] { AttributeExtensions::DeserializeByConstructor<GameItemDef>(extra.object); }),
            "SharedLogic.Defs.Items.GameItemDef, member 'weight': no constructor parameter of "
            "SharedLogic.Defs.Items.GameItemDef has this name");
  // This form skips members that no parameter names, but it still needs a member for each
  // parameter, as the record without stackSize shows.
  EXPECT_EQ(AttributeExtensions::DeserializeByConstructorOnlyWithTypeParameters<GameItemDef>(extra.object).StackSize, 40);
  const Record missing(R"({"id":"\"sand\"","rarity":"1","weight":"2"})");
  EXPECT_EQ(ErrorOf([&] { AttributeExtensions::DeserializeByConstructorOnlyWithTypeParameters<GameItemDef>(missing.object); }),
            "SharedLogic.Defs.Items.GameItemDef, member 'stackSize': missing");

  // Members are matched to parameters by name, so written in swapped order they still land
  // where their names say.
  const Record swapped(R"({"b":"2","a":"1"})");
  const TestPair pair = AttributeExtensions::DeserializeByConstructor<TestPair>(swapped.object);
  EXPECT_EQ(pair.A, 1);
  EXPECT_EQ(pair.B, 2);
}

TEST(AttributeExtensions, CaseForgivingMatchPrefersTheExactCaseAmongSeveral) {
  // An empty text stands for no match. One name that matches apart from case is taken as it is, as
  // stackSize for stacksize; with several, the exact case decides, and two exact matches throw.
  auto pick = [](std::vector<std::string> names, std::string_view test) {
    return AttributeExtensions::GetForgivingCaseSensitive(names, [](const std::string& s) { return s; }, test);
  };
  EXPECT_EQ(pick({"stackSize", "StackCount"}, "stacksize"), "stackSize");
  EXPECT_EQ(pick({"StackSize", "stackSize"}, "stackSize"), "stackSize");
  EXPECT_EQ(pick({"StackSize", "stackSize"}, "STACKSIZE"), "") << "several, none in the exact case";
  EXPECT_EQ(pick({"rarity"}, "stackSize"), "");
  EXPECT_THROW(pick({"id", "ID", "id"}, "id"), MoreThanOneMatchError);
}

TEST(AttributeExtensions, ExportAnnotationsOfClassesAndParameters) {
  auto page = [](const GooglePageRef& p) { return p.Name; };
  EXPECT_EQ((AttributeExtensions::GetAttributeValue<GooglePageRef, TestBlock>(page)), "Blocks and Floors");
  EXPECT_EQ((AttributeExtensions::GetAttributeValue<GooglePageRef, TestSmallBlock>(page)), "Blocks and Floors")
      << "inherited";
  // A missing annotation is no error: the result is an empty text.
  EXPECT_EQ((AttributeExtensions::GetAttributeValue<GooglePageRef, TestPair>(page)), "");

  auto max = [](const Range& r) { return r.Max; };
  EXPECT_EQ((AttributeExtensions::GetParameterAttributeValue<Range, TestBlock>("durabilityMaxMult", max)), "1");
  EXPECT_EQ((AttributeExtensions::GetParameterAttributeValue<Range, TestBlock>("icon", max)), "");
  EXPECT_EQ((AttributeExtensions::GetParameterAttributeValue<DefaultIfEmpty, TestBlock>(
                "icon", [](const DefaultIfEmpty& d) { return d.DefaultValue; })),
            "\"\"");

  std::vector<std::string_view> annotated;
  // TestSmallBlock is listed through the annotation it inherits, TestPair not at all.
  for (const DefinitionTypeInfo* info : AttributeExtensions::GetTypesWithAttribute<GooglePageRef>(Catalogue()))
    annotated.push_back(info->Name);
  EXPECT_EQ(annotated, (std::vector<std::string_view>{"Tests.TestBlock", "Tests.TestSmallBlock"}));
  EXPECT_TRUE(AttributeExtensions::GetTypesWithAttribute<NewIfEmpty>(Catalogue()).empty());
}

TEST(AttributeExtensions, Clamp) {
  struct Case {
    int32_t val, min, max, expected;
  };
  // The last two cases have min above max and pin the order of the tests: 12 is not below 10 but
  // is above 2, giving 2, while 5 is below 10 and gives 10 without then being cut to 2.
  for (const Case& c : {Case{5, 0, 3, 3}, Case{-1, 0, 3, 0}, Case{3, 0, 3, 3}, Case{0, 0, 3, 0}, Case{12, 10, 2, 2},
                        Case{5, 10, 2, 10}}) {
    EXPECT_EQ(AttributeExtensions::Clamp(c.val, c.min, c.max), c.expected) << c.val << " in " << c.min << ".." << c.max;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(AttributeExtensions::Clamp(nan, 0.0f, 1.0f), 0.0f) << "not-a-number compares below every number";
  EXPECT_EQ(AttributeExtensions::Clamp(1.5f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(AttributeExtensions::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
  EXPECT_TRUE(std::isnan(AttributeExtensions::Clamp(nan, nan, 1.0f))) << "nothing is below a not-a-number min";
}

}  // namespace cairn::attribute_test
