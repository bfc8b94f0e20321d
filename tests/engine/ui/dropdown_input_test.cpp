#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "support/engine/engine_harness.h"
#include "support/engine/ui_gestures.h"
#include "tests/engine/ui/widget_builders.h"

namespace cairn::engine {
namespace {

class DropdownInputTest : public test::EngineTest {
 protected:
  Canvas& canvas = ui::CreateCanvas(world);
};

TEST_F(DropdownInputTest, ADropdownOpensItsListAndTakesTheItemTapped) {
  // 300 x 60 at (100, 1000); its list opens below with room for four items.
  test::DropdownWidget d = test::MakeDropdown(canvas.Rect(), {100, 1000}, {300, 60}, 4);
  Dropdown& dropdown = *d.Widget;
  dropdown.AddOptions({"Wood", "Stone", "Iron", "Gold", "Rope", "Cloth"});
  std::vector<int> changes;
  dropdown.OnValueChanged().AddListener([&](int v) { changes.push_back(v); });
  EXPECT_EQ(dropdown.CaptionText()->GetText(), "Wood");
  EXPECT_FALSE(d.TemplateRect->GetGameObject().ActiveSelf());

  const auto itemCentre = [](int row) { return Vector2{250, 1000 - 30 - 60.0f * static_cast<float>(row)}; };
  struct Case {
    const char* name;
    Vector2 second;  // where the second tap lands, the list open
    int value;
    std::vector<int> changes;
  };
  const std::vector<Case> cases = {
      {"the third item", itemCentre(2), 2, {2}},
      {"the blocker beside the list closes it unchanged", {800, 500}, 2, {}},
      {"the chosen item again changes nothing", itemCentre(2), 2, {}},
      {"the first item", itemCentre(0), 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes.clear();
    test::Tap(world, engine.driver, {250, 1030});
    ASSERT_TRUE(dropdown.IsExpanded());
    EXPECT_TRUE(dropdown.List()->ActiveInHierarchy());
    test::Tap(world, engine.driver, c.second);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), c.value);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(dropdown.CaptionText()->GetText(), dropdown.Options()[static_cast<std::size_t>(c.value)].Text);
    StepFrames(1);  // the closed list goes at the end of the frame
  }

  // The open list shows an item per option with the chosen one on; its viewport clips what
  // does not fit, and it scrolls.
  test::Tap(world, engine.driver, {250, 1030});
  std::vector<std::string> labels;
  std::vector<bool> on;
  for (Toggle* t : dropdown.List()->GetComponentsInChildren<Toggle>()) {
    labels.push_back(t->GetGameObject().GetComponentInChildren<Text>()->GetText());
    on.push_back(t->IsOn());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Wood", "Stone", "Iron", "Gold", "Rope", "Cloth"}));
  EXPECT_EQ(on, (std::vector<bool>{true, false, false, false, false, false}));
  const auto hits = EventSystem::Of(world).RaycastAll(itemCentre(4));  // below the list: the blocker
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().Object.Get()->Name(), "Blocker");
  ScrollRect* view = dropdown.List()->GetComponent<ScrollRect>();
  ASSERT_NE(view, nullptr);
  view->SetVerticalNormalizedPosition(0.0f);
  test::Tap(world, engine.driver, itemCentre(3));
  EXPECT_EQ(dropdown.Value(), 5);

  // Values are kept within the options; a drop-down that is not interactable stays shut.
  dropdown.SetValue(99);
  EXPECT_EQ(dropdown.Value(), 5);
  dropdown.SetValue(-1);
  EXPECT_EQ(dropdown.Value(), 0);
  dropdown.SetInteractable(false);
  test::Tap(world, engine.driver, {250, 1030});
  EXPECT_FALSE(dropdown.IsExpanded());
  dropdown.ClearOptions();
  EXPECT_EQ(dropdown.CaptionText()->GetText(), "");
}

TEST_F(DropdownInputTest, AnInputFieldTakesTypedTextWhileFocused) {
  Image& box = test::Box(canvas.Rect(), "Name field", {100, 600}, {500, 70});
  InputField& field = box.GetGameObject().AddComponent<InputField>();
  Text& shown = test::Label(box.Rect(), "");
  Text& placeholder = test::Label(box.Rect(), "Enter a name...");
  field.SetTextComponent(&shown);
  field.SetPlaceholder(&placeholder);
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  field.OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
  field.OnEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });

  field.TypeText("ignored");
  EXPECT_EQ(field.GetText(), "");
  EXPECT_TRUE(placeholder.Enabled());
  test::Tap(world, engine.driver, {300, 630});
  ASSERT_TRUE(field.IsFocused());
  EXPECT_EQ(EventSystem::Of(world).CurrentSelectedGameObject(), &box.GetGameObject());

  struct Case {
    const char* name;
    InputField::ContentType type;
    int limit;
    std::string typed;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"plain text", InputField::ContentType::Standard, 0, "Ann é", "Ann é"},
      {"up to the limit, in characters", InputField::ContentType::Standard, 4, "Zoë Smith", "Zoë "},
      {"a backspace takes a whole character", InputField::ContentType::Standard, 0, "Zoë\b\b", "Z"},
      {"digits and a leading minus", InputField::ContentType::IntegerNumber, 0, "-1a2-3", "-123"},
      {"one decimal point", InputField::ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
      {"letters and digits only", InputField::ContentType::Alphanumeric, 0, "a-b_9 c", "ab9c"},
      {"control and malformed bytes dropped", InputField::ContentType::Standard, 0, "a\tb\xFF" "c", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field.SetTextWithoutNotify("");
    field.SetContentType(c.type);
    field.SetCharacterLimit(c.limit);
    field.TypeText(c.typed);
    EXPECT_EQ(field.GetText(), c.text);
    EXPECT_EQ(shown.GetText(), c.text);
    EXPECT_FALSE(placeholder.Enabled());
  }
  EXPECT_TRUE(ends.empty());
  // Lines: a multi-line field takes line breaks in standard text, numbers stay one line.
  field.SetLineType(InputField::LineType::MultiLine);
  field.SetContentType(InputField::ContentType::Standard);
  field.SetTextWithoutNotify("");
  field.TypeText("a\nb");
  EXPECT_EQ(field.GetText(), "a\nb");
  EXPECT_TRUE(ends.empty());
  const ui::TextEdit number = ui::EditText("", "12\n3", InputField::ContentType::IntegerNumber, 0, InputField::LineType::MultiLine);
  EXPECT_EQ(number.Text, "12");
  EXPECT_TRUE(number.Ended);
  field.SetLineType(InputField::LineType::SingleLine);

  // A password shows one star per character; a line break ends a single-line edit.
  field.SetCharacterLimit(0);
  field.SetContentType(InputField::ContentType::Password);
  field.SetText("");
  changes.clear();
  field.TypeText("añb\nmore");
  EXPECT_EQ(field.GetText(), "añb");
  EXPECT_EQ(shown.GetText(), "***");
  EXPECT_EQ(changes, std::vector<std::string>{"añb"});
  EXPECT_EQ(ends, std::vector<std::string>{"añb"});
  EXPECT_FALSE(field.IsFocused());

  // Focus ends when something else is selected.
  field.SetContentType(InputField::ContentType::Standard);
  test::Box(canvas.Rect(), "OK", {700, 600}, {100, 70}).GetGameObject().AddComponent<Button>();
  test::Tap(world, engine.driver, {300, 630});
  ASSERT_TRUE(field.IsFocused());
  test::Tap(world, engine.driver, {750, 630});
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ends.size(), 2u);

  // Read-only and non-interactable fields take nothing.
  field.SetReadOnly(true);
  test::Tap(world, engine.driver, {300, 630});
  field.TypeText("x");
  EXPECT_EQ(field.GetText(), "añb");
  field.SetReadOnly(false);
  field.SetInteractable(false);
  field.DeactivateInputField();
  test::Tap(world, engine.driver, {300, 630});
  EXPECT_FALSE(field.IsFocused());
}

// The keyboard's path: what the platform posts as typed text (a frame's texts in order, a
// backspace among them) reaches the field that has the focus, and no other.
TEST_F(DropdownInputTest, TextTheKeyboardTypesGoesToTheFocusedFieldOnly) {
  Image& first = test::Box(canvas.Rect(), "First", {100, 600}, {400, 70});
  Image& second = test::Box(canvas.Rect(), "Second", {600, 600}, {400, 70});
  InputField& a = first.GetGameObject().AddComponent<InputField>();
  InputField& b = second.GetGameObject().AddComponent<InputField>();
  Input& input = Input::Of(world);

  input.Post(TextEvent{"lost"});
  engine.driver.Step();
  EXPECT_EQ(a.GetText(), "");
  test::Tap(world, engine.driver, {300, 630});
  ASSERT_TRUE(a.IsFocused());
  input.Post(TextEvent{"12"});
  input.Post(TextEvent{"4\b3"});
  engine.driver.Step();
  EXPECT_EQ(a.GetText(), "123");
  EXPECT_EQ(b.GetText(), "");
  // Typed in a script's frame, as a replay (or the bot) types; the next frame has none.
  input.Play(InputScript().Type(1, "4"));
  engine.driver.StepFrames(2);
  EXPECT_EQ(a.GetText(), "1234");
  EXPECT_EQ(input.TypedText(), "");
  test::Tap(world, engine.driver, {800, 630});
  ASSERT_TRUE(b.IsFocused());
  input.Post(TextEvent{"x"});
  engine.driver.Step();
  EXPECT_EQ(a.GetText(), "1234");
  EXPECT_EQ(b.GetText(), "x");
}

}  // namespace
}  // namespace cairn::engine
