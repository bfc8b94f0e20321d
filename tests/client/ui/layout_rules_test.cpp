// The layout rules over hand-made screens: each row a small screen (elements back to front) and
// the faults a player would see on it, by kind and the elements named.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "client/ui/layout_rules.h"

namespace cairn::ui::layout {
namespace {

using engine::Rect;

// Builds the plain element that the other builders start from, leaving the remaining fields at
// Element's defaults. The parent is the index of an earlier element in the same screen, and -1
// means none, so inserting an element into a row shifts the indexes that later elements refer to.
Element Box(std::string name, Rect box, int parent = -1) {
  Element e;
  e.Name = std::move(name);
  e.Box = box;
  e.Parent = parent;
  return e;
}
// Being interactive makes the element a possible victim of Covered; catching rays also lets it
// cover an earlier tap target, as Blank does to WhereToFind.
Element Tap(std::string name, Rect box, int parent = -1) {
  Element e = Box(std::move(name), box, parent);
  e.Interactive = e.CatchesRays = e.Opaque = true;
  return e;
}
// Unlike Tap it is not interactive, so it can cover a button or hide a text without being a tap
// target itself.
Element Solid(std::string name, Rect box, int parent = -1) {
  Element e = Box(std::move(name), box, parent);
  e.CatchesRays = e.Opaque = true;
  return e;
}
// The box is the space given to the text and the ink is where its letters are drawn. The two can
// fail separately: Tab/Companion has its ink inside its box but is cut because fits is false,
// while Reward fits but its ink runs from x 290 to 420 against a box of 300 to 400.
Element Words(std::string name, Rect box, Rect ink, int parent = -1, bool fits = true) {
  Element e = Box(std::move(name), box, parent);
  e.IsText = true;
  e.Ink = ink;
  e.TextFits = fits;
  return e;
}
// Opaque but not catching rays, so taps pass through it; the Picture flag is what the
// TextOverPicture rows depend on.
Element Picture(std::string name, Rect box, int parent = -1) {
  Element e = Box(std::move(name), box, parent);
  e.Opaque = e.Picture = true;
  return e;
}
// Takes the element by value, changes that copy through a reference and returns it, so a row can
// set an unusual flag inside its initializer list.
template <class F>
Element With(Element e, F change) {
  change(e);
  return e;
}

using Seen = std::tuple<FaultKind, std::string, std::string>;

struct Case {
  const char* What;
  // Parent indexes count from 0 in this list. In the row with the cell's icon, Window/Cell is
  // element 4, so its Icon and Count both pass 4.
  std::vector<Element> Screen;
  // Compared in order as well as content. The last string is empty when a fault concerns one
  // element, except for RawKey, which puts the shown text there.
  std::vector<Seen> Expected;
};

// Rectangles are x, y, width and height, with y growing upwards: BagCell at y -60 sticks out 60
// units below the bottom edge.
const Rect kScreen{0, 0, 1080, 1920};

// Rows that expect an empty list matter as much as the others, since they fix the overlaps the
// rules must accept. Left ends at x 300 and Right starts at 297, so those 3 units count as slack.
// Craft and TargetPanel share 150 by 80 units, which is a fault, yet the same overlap is accepted
// when the later element lets rays through.
TEST(LayoutRules, FindWhatAPlayerSeesAndNothingElse) {
  // Where several rules could apply, a row also fixes which one reports. Upgrade, WhereToFind and
  // Blank share one rectangle: the two neighbouring pairs give Covered, and the remaining pair,
  // Upgrade and Blank, gives SiblingsIntersect, so no pair appears twice. Parentage decides the
  // picture rows: Reward/Count may overlap the icon of its own reward, but Reward/Title, with ink
  // from x 110 to 230 and y 330 to 370, lies inside the icon of Next and is reported.
  const std::vector<Case> cases = {
      {"a button with its label, badge and a backdrop behind it",
       {Solid("Backdrop", {0, 0, 1080, 1920}), Tap("Mail", {100, 100, 200, 100}, 0),
        Words("Mail/Text", {100, 100, 200, 100}, {150, 130, 100, 40}, 1), Solid("Mail/Badge", {270, 170, 50, 50}, 1)},
       {}},
      {"a later panel that catches rays over a button",
       {Tap("Craft", {100, 100, 200, 100}), Solid("TargetPanel", {150, 120, 400, 300})},
       {{FaultKind::Covered, "Craft", "TargetPanel"}}},
      {"a later image that lets rays through covers no tap target",
       {Tap("Craft", {100, 100, 200, 100}), With(Solid("Glow", {150, 120, 400, 300}), [](Element& e) { e.CatchesRays = false; })},
       {}},
      {"a modal blocker over everything",
       {Tap("Craft", {100, 100, 200, 100}), With(Solid("Blocker", kScreen), [](Element& e) { e.Modal = true; })},
       {}},
      {"a backdrop that closes its window on a tap, under the window's panel",
       {With(Tap("Background", kScreen), [](Element& e) { e.Modal = true; }), Solid("Panel", {40, 260, 1000, 1400})},
       {}},
      {"edges that touch, or meet within the slack, do not overlap",
       {Tap("Left", {100, 100, 200, 100}), Tap("Right", {297, 100, 200, 100})},
       {}},
      {"a tap target off the left edge and one off the bottom",
       {Tap("Tab", {-40, 1700, 200, 100}), Tap("BagCell", {400, -60, 120, 120})},
       {{FaultKind::OffScreen, "Tab", ""}, {FaultKind::OffScreen, "BagCell", ""}}},
      {"a cell scrolled out of its viewport is not seen; one scrolled half in is",
       {With(Tap("Cell1", {100, -200, 100, 100}), [](Element& e) { e.Clipped = true, e.Clip = {0, 100, 1080, 800}; }),
        With(Tap("Cell2", {100, 50, 100, 100}), [](Element& e) { e.Clipped = true, e.Clip = {0, 100, 1080, 800}; })},
       {}},
      {"a text the generator could not lay whole, and one whose ink leaves its box",
       {Words("Tab/Companion", {0, 0, 150, 50}, {5, 10, 140, 30}, -1, false), Words("Reward", {300, 0, 100, 50}, {290, 10, 130, 30})},
       {{FaultKind::TextCut, "Tab/Companion", ""}, {FaultKind::TextCut, "Reward", ""}}},
      {"a text starting off the screen's left edge",
       {Words("Hint", {-100, 500, 600, 100}, {-90, 520, 580, 60})},
       {{FaultKind::TextOffScreen, "Hint", ""}}},
      {"two texts printed over each other; a label and its button's other label apart",
       {Words("Title", {0, 1000, 500, 80}, {20, 1010, 300, 60}), Words("Capacity", {250, 1000, 300, 80}, {260, 1010, 200, 60}),
        Words("Far", {700, 1000, 300, 80}, {720, 1010, 200, 60})},
       {{FaultKind::TextOverText, "Title", "Capacity"}}},
      {"a text under a later opaque cell, and one under its own button's face",
       {Words("YouGet", {100, 500, 400, 80}, {120, 510, 200, 60}), Solid("Cell", {150, 480, 150, 150}), Tap("Buy", {600, 500, 300, 100}),
        Words("Buy/Text", {600, 500, 300, 100}, {650, 520, 200, 60}, 2)},
       {{FaultKind::TextHidden, "YouGet", "Cell"}}},
      {"tabs of one strip that intersect, and rows of a list that do",
       {Box("Strip", {0, 1700, 1080, 120}), With(Box("Strip/A", {0, 1700, 300, 120}, 0), [](Element& e) { e.Placed = true; }),
        With(Box("Strip/B", {250, 1700, 300, 120}, 0), [](Element& e) { e.Placed = true; }),
        With(Box("Row1", {0, 500, 1080, 200}), [](Element& e) { e.Placed = true; }),
        With(Box("Row2", {0, 650, 1080, 200}), [](Element& e) { e.Placed = true; })},
       {{FaultKind::SiblingsIntersect, "Strip/A", "Strip/B"}, {FaultKind::SiblingsIntersect, "Row1", "Row2"}}},
      {"a blank button placed over two others is reported once for each",
       {Tap("Upgrade", {400, 200, 300, 100}), Tap("WhereToFind", {400, 200, 300, 100}), Tap("Blank", {400, 200, 300, 100})},
       {{FaultKind::Covered, "Upgrade", "WhereToFind"}, {FaultKind::Covered, "WhereToFind", "Blank"},
        {FaultKind::SiblingsIntersect, "Upgrade", "Blank"}}},
      {"a word split between its letters; a text laid whole",
       {With(Words("Tab/Companion", {0, 0, 150, 100}, {5, 10, 140, 80}), [](Element& e) { e.WordSplit = true; }),
        Words("Tab/Pets", {300, 0, 150, 100}, {305, 10, 140, 80})},
       {{FaultKind::WordSplit, "Tab/Companion", ""}}},
      {"a key shown raw, named with its text",
       {With(Words("Talk/Line", {0, 0, 600, 100}, {5, 10, 500, 80}), [](Element& e) { e.Text = "#ferryman_hello_description"; })},
       {{FaultKind::RawKey, "Talk/Line", "#ferryman_hello_description"}}},
      {"stat rows over the lower part of the figure beside them in the window",
       {Solid("Window", kScreen), Picture("Window/Avatar", {280, 1120, 520, 420}, 0), Box("Window/Stats", {210, 1120, 660, 150}, 0),
        Words("Window/Stats/Value", {300, 1150, 130, 60}, {310, 1160, 100, 40}, 2)},
       {{FaultKind::TextOverPicture, "Window/Stats/Value", "Window/Avatar"}}},
      {"a label on its button's image, a count on its cell's icon, a title on its own picture",
       {Solid("Window", kScreen), Box("Window/Button", {100, 100, 300, 100}, 0), Picture("Window/Button/Image", {100, 100, 300, 100}, 1),
        Words("Window/Button/Label", {100, 100, 300, 100}, {150, 120, 200, 60}, 1), Box("Window/Cell", {500, 100, 150, 150}, 0),
        Picture("Window/Cell/Icon", {515, 115, 120, 120}, 4), Words("Window/Cell/Count", {560, 100, 90, 40}, {590, 105, 50, 30}, 4),
        Picture("Window/Banner", {0, 1500, 1080, 300}, 0), Words("Window/Banner/Title", {0, 1500, 1080, 300}, {300, 1600, 480, 80}, 7)},
       {}},
      {"a count in its reward's corner over the icon; a count on a badge at the box's corner; a title inside the next reward's icon",
       {Solid("Window", kScreen), Solid("Window/Reward", {100, 100, 600, 150}, 0), Picture("Window/Reward/Icon", {100, 100, 150, 150}, 1),
        Words("Window/Reward/Count", {180, 90, 90, 40}, {220, 95, 45, 30}, 1), Solid("Window/Next", {100, 300, 600, 150}, 0),
        Picture("Window/Next/Icon", {100, 300, 150, 150}, 4), Words("Window/Reward/Title", {100, 320, 140, 60}, {110, 330, 120, 40}, 1),
        Box("Window/Box", {800, 100, 200, 200}, 0), Picture("Window/Box/Icon", {820, 120, 120, 120}, 7),
        Box("Window/Box/CountBg", {840, 200, 40, 60}, 7), Words("Window/Box/CountBg/Label", {840, 200, 40, 60}, {845, 205, 25, 45}, 9)},
       {{FaultKind::TextOverPicture, "Window/Reward/Title", "Window/Next/Icon"}}},
      {"a text on its own panel, which stands over a picture further back",
       {Picture("Backdrop", {0, 0, 1080, 1920}), Solid("Panel", {100, 100, 800, 800}),
        Words("Panel/Text", {100, 100, 800, 100}, {150, 120, 500, 60}, 1)},
       {}},
  };
  for (const Case& c : cases) {
    std::vector<Seen> seen;
    // Keeps the kind and the two names and drops the rectangles, which the Describe test covers.
    for (const Fault& f : Check(c.Screen, kScreen)) seen.emplace_back(f.Kind, f.First, f.Second);
    // Whole lists are compared, so a missing fault, an extra one or a changed order each fail the
    // row, and What says which row it was.
    EXPECT_EQ(seen, c.Expected) << c.What;
  }
}

// What a player reads as a key shown raw, and texts that only look like one.
TEST(LayoutRules, ARawKeyIsAHashBeforeAKeysLetters) {
  // The key may follow other text and may hold capitals and digits, and a lone hash counts too. A
  // hash before a number, a colour code such as #ffcc00 and a hash that ends a word are ordinary
  // text.
  const std::vector<std::pair<std::string_view, bool>> cases = {
      {"#inventory_key", true},
      {"#", true},
      {"Reward: #daily_reward_key", true},
      {"#Quest_Story_2_name", true},
      {"Inventory", false},
      {"#1 of 3", false},
      {"Rank #12", false},
      {"#ffcc00", false},
      {"C#", false},
      {"", false},
  };
  for (const auto& [text, raw] : cases) EXPECT_EQ(ShowsRawKey(text), raw) << text;
}

// Where a line broke, by the text and the byte its next line starts at: inside a word of a script
// that breaks only between words it is a split word; between the characters of a script that
// breaks anywhere (Chinese, Japanese, Korean's syllables) or Thai's words, or after a space or a
// hyphen, it is how the language breaks.
TEST(LayoutRules, ABreakSplitsAWordOnlyWhereTheLanguageSpacesItsWords) {
  struct Break {
    const char* what;
    std::string text;
    // Given as text so that nobody has to count UTF-8 bytes by hand; the loop turns it into an
    // offset.
    std::string nextLine;  // what the line after the break begins with
    bool splits;
  };
  // Both sides of the break matter. In the row with Bag after Japanese, the break at byte 6 has a
  // Latin letter after it but a Japanese character before it, so no word is split. In 100000 the
  // break at byte 3 has digits on both sides and does split.
  const std::vector<Break> cases = {
      {"French inside a word", "Construire", "ire", true},
      {"French at a space", "Nouveau niveau", "niveau", false},
      {"after a hyphen", "porte-monnaie", "monnaie", false},
      {"accented letters either side", "Fabriquée", "ée", true},
      {"Russian inside a word", "Инвентарь", "тарь", true},
      {"Vietnamese inside a word", "Tiếng Việt", "ệt", true},
      {"Korean between syllables, as Korean is set", "인벤토리 열기", "토리 열기", false},
      {"Hindi inside a word", "सूची खोलें", "ची खोलें", true},
      {"digits of one number", "100000 coins", "000 coins", true},
      {"Japanese between characters", "インベントリを開く", "トリを開く", false},
      {"Chinese between characters", "打开背包查看物品", "查看物品", false},
      {"Thai between words", "ภาษาไทยภาษาไทย", "ภาษาไทย", false},
      {"a Latin name after Japanese", "装備Bag", "Bag", false},
      {"after a line break", "Two\nlines", "lines", false},
      {"after a slash", "100/100", "100", false},
  };
  for (const Break& c : cases) {
    // Searches from the end because the next line can repeat earlier text: in 100/100 the last
    // match is at byte 4, while a forward search would stop at 0 and test no break at all.
    const std::size_t at = c.text.rfind(c.nextLine);
    // Stops on a row whose nextLine is not part of its text. Otherwise npos would be passed on as
    // an offset past the end, and a row expecting false could pass without testing its break.
    ASSERT_NE(at, std::string::npos) << c.what;
    EXPECT_EQ(BreakSplitsAWord(c.text, at), c.splits) << c.what;
  }
  // At offset 0 and at the text's length there is no character on one side, so neither can split a
  // word.
  EXPECT_FALSE(BreakSplitsAWord("word", 0)) << "the first line breaks nothing";
  EXPECT_FALSE(BreakSplitsAWord("word", 4)) << "past the end";
}

TEST(LayoutRules, AFaultNamesBothElementsAndTheirRectangles) {
  // The second rectangle spans x 120 to 420 and y 90 to 210, so it overlaps the button by 180 by
  // 100 units, well beyond the slack.
  const std::vector<Fault> faults = Check({Tap("Settings/Logging", {100, 100, 200, 100}), Solid("Settings/SignOut", {120, 90, 300, 120})}, kScreen);
  // Must be an ASSERT, because faults[0] below would read out of bounds on an empty list.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(Describe(faults[0]),
            "the tap target \"Settings/Logging\" (100,100 200x100) is covered by \"Settings/SignOut\" (120,90 300x120)");
}

}  // namespace
}  // namespace cairn::ui::layout
