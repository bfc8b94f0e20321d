/*
 * Builds the quest tracker's object tree on the HUD: an open look with a title line, three quest
 * entries and a hidden-quests bar, and a small closed look holding the unfold button.
 * AddQuestTracker makes one inactive condition row as a template, then has BuildEntry make the
 * three entries, which all refer to that same row. The helpers create the objects first and then
 * write references to them into the component fields. The panel's SetUp call comes last, once its
 * entries, badge and hidden-quests element are in place.
 */
#include "client/ui/counter_badge_template.h"
#include "client/ui/quests/quest_tracker_panel.h"

#include <stdexcept>
#include <string>

#include "client/ui/hud/hud_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/quest_condition_rows.h"
#include "client/ui/quests/quest_tracker_quest.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_widgets.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

namespace {

using engine::Color;
using engine::RectTransform;

constexpr float kWidth = 440;
constexpr float kEntryHeight = 118;
constexpr float kRowHeight = 46;

// Makes a label whose text is a localization key. The key is set before LocalizedLabel is added,
// so it is already on the text when the component arrives; callers pass a key here, not words to
// show.
engine::Text& TrackerLabel(RectTransform& parent, const std::string& name, const std::string& key, int size, engine::TextAnchor anchor) {
  engine::Text& text = Label(parent, name, size, anchor);
  text.SetText(key);
  text.GetGameObject().AddComponent<LocalizedLabel>();
  return text;
}

// Anchor and pivot both sit at a top left corner, so `at` is the offset between the two corners
// and y is negative downwards: {0, -64} puts the top edge 64 below the parent's.
RectTransform& TrackerTopLeft(RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
  RectTransform& rect = Anchored(parent, name, {0, 1}, at, size);
  rect.SetPivot({0, 1});
  return rect;
}

QuestTrackerConditionElement& BuildTrackerRow(RectTransform& parent, const std::string& name) {
  RectTransform& rect = TrackerTopLeft(parent, name, {0, 0}, {kWidth - 20, kRowHeight});
  // A row starts fully transparent, so it stays unseen, even when active, until its alpha is
  // raised.
  auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0);
  RectTransform& descrRect = TrackerTopLeft(rect, "Description", {12, -4}, {kWidth - 150, kRowHeight - 8});
  engine::Text& description = descrRect.GetGameObject().AddComponent<engine::Text>();
  description.SetFontSize(26);
  description.SetAlignment(engine::TextAnchor::MiddleLeft);
  description.SetRaycastTarget(false);
  // The fitter drives the height alone: a long description grows downwards while its width stays
  // 290, and the minimum of 38 keeps a short one at the normal row height.
  auto& sizer = descrRect.GetGameObject().AddComponent<BGTextFitter>();
  sizer._text = &description;
  sizer._controlAxes = BGTextFitter::Mode::Vertical;
  sizer._minSize = {0, kRowHeight - 8};
  sizer._padding = {0, 8};
  RectTransform& progressRect = Anchored(rect, "Progress", {1, 0.5f}, {-10, 0}, {110, 40});
  progressRect.SetPivot({1, 0.5f});
  auto& progress = progressRect.GetGameObject().AddComponent<engine::RichText>();
  progress.SetFontSize(26);
  progress.SetAlignment(engine::TextAnchor::MiddleRight);
  progress.SetRaycastTarget(false);
  // The box shares the row's right end with the progress text: in the 420 wide row the text covers
  // x 300 to 410 and the box 366 to 400, so showing both would draw one over the other.
  RectTransform& boxRect = Anchored(rect, "Box", {1, 0.5f}, {-20, 0}, {34, 34});
  boxRect.SetPivot({1, 0.5f});
  engine::Image& box = FlatImage(boxRect, Color::White());
  engine::Image& mark = FlatImage(Anchored(boxRect, "Check", {0.5f, 0.5f}, {0, 0}, {22, 22}), Color::White());
  auto& row = rect.GetGameObject().AddComponent<QuestTrackerConditionElement>();
  row._baseColors = {{0.6f, 0.85f, 0.55f, 1}, {0.92f, 0.93f, 0.95f, 1}};
  row._currentProgressColors = {{0.6f, 0.85f, 0.55f, 1}, {0.98f, 0.82f, 0.35f, 1}};
  row._goalProgressColors = {{0.6f, 0.85f, 0.55f, 1}, {0.92f, 0.93f, 0.95f, 1}};
  row._canvasGroup = &group;
  row._rect = &rect;
  row._descrLabel = &description;
  row._progressLabel = &progress;
  row._completedMarker = &mark;
  row._notCompletedMarker = &box;
  row._textBgSizer = &sizer;
  // The curve begins and ends at 1 with a peak of 1.25 halfway, so the animated value returns to
  // where it started.
  row._onProgressUpdateCurve = engine::AnimationCurve({{0, 1}, {0.5f, 1.25f}, {1, 1}});
  row._animationDuration = 0.6f;
  row._openDuration = 0.25f;
  row._closeDuration = 0.25f;
  return row;
}

// Builds one entry as two nested rects of equal size. The outer one takes taps and clips; the
// inner body carries what is seen and is handed to the component as _rect, so moving it leaves the
// tap area and the entry's slot in the column in place. The entry is returned inactive.
QuestTrackerQuest& BuildEntry(RectTransform& parent, int index, QuestTrackerConditionElement& rowTemplate) {
  RectTransform& rect = TrackerTopLeft(parent, "Entry" + std::to_string(index), {0, 0}, {kWidth, kEntryHeight});
  FlatImage(rect, {0, 0, 0, 0}, true);  // the tap area
  rect.GetGameObject().AddComponent<engine::Button>();
  rect.GetGameObject().AddComponent<engine::RectMask2D>();  // hides the body as it slides out
  RectTransform& body = TrackerTopLeft(rect, "Body", {0, 0}, {kWidth, kEntryHeight});
  // The rows the entry makes under its body stack in the body's column; the looks lie under them.
  auto& column = body.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetPadding({0, 0, 12, 0});
  column.SetSpacing(2);
  // Takes a look out of the column's layout. Without this the stretched backgrounds would be
  // placed as rows and push the condition rows aside.
  auto unlaid = [](RectTransform& look) -> RectTransform& {
    look.GetGameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    return look;
  };
  FlatImage(unlaid(Stretched(body, "Panel")), {0.08f, 0.1f, 0.12f, 0.7f});
  // Both tints are active but have alpha 0, so raising the alpha is what shows them; the two looks
  // below start as inactive objects instead.
  engine::Image& green = FlatImage(unlaid(Stretched(body, "CompletedBG")), {0.28f, 0.55f, 0.25f, 0});
  engine::Image& blue = FlatImage(unlaid(Stretched(body, "NewBG")), {0.2f, 0.42f, 0.75f, 0});
  RectTransform& completed = unlaid(Stretched(body, "CompletedLook"));
  TrackerLabel(completed, "Label", "quest_tracker_completed_key", 30, engine::TextAnchor::MiddleCenter);
  completed.GetGameObject().SetActive(false);
  RectTransform& fresh = unlaid(TrackerTopLeft(body, "NewLook", {kWidth - 120, -4}, {110, 34}));
  FlatImage(fresh, {0.95f, 0.8f, 0.3f, 1});
  TrackerLabel(fresh, "Label", "quest_tracker_new_key", 22, engine::TextAnchor::MiddleCenter).SetColor({0.1f, 0.1f, 0.12f, 1});
  fresh.GetGameObject().SetActive(false);
  auto& entry = rect.GetGameObject().AddComponent<QuestTrackerQuest>();
  entry._elements._rect = &body;
  entry._elements._greenBG = &green;
  entry._elements._blueBG = &blue;
  entry._elements._completedElements = &completed.GetGameObject();
  entry._elements._newElements = &fresh.GetGameObject();
  entry._condElementPrefab = &rowTemplate;
  entry._showNewDuration = 0.45f;
  entry._hideCompletedDuration = 0.45f;
  entry._beforeHidingDelayDuration = 0.8f;
  rect.GetGameObject().SetActive(false);
  return entry;
}

}  // namespace

// Builds the tracker under its HUD place and returns the panel. A missing place throws before this
// function has added anything, so no half-built tracker is left behind.
QuestTrackerPanel& AddQuestTracker(engine::GameObject& hudRoot) {
  RectTransform* place = HudPlace(hudRoot, kHudQuestTracker);
  if (place == nullptr) throw std::logic_error("the HUD has no place " + std::string(kHudQuestTracker));
  RectTransform& root = Stretched(*place, "QuestTrackerPanel");

  RectTransform& open = Stretched(root, "Open");
  RectTransform& title = TrackerTopLeft(open, "Title", {0, 0}, {kWidth - 70, 56});
  FlatImage(title, {0.1f, 0.13f, 0.17f, 0.85f}, true);
  engine::Button& titleButton = title.GetGameObject().AddComponent<engine::Button>();
  TrackerLabel(Stretched(title, "Caption"), "Label", "quest_tracker_title_key", 30, engine::TextAnchor::MiddleLeft)
      .GetTransform()
      .SetLocalPosition({14, 0, 0});
  CounterUnit& badge = CounterBadge(title, {1, 0.5f}, {-10, 0}, 40, 28);
  // TextButton fills this pointer through its last parameter, so it may be used only after the
  // call.
  engine::Text* foldLabel = nullptr;
  // At the right end of the title's line.
  engine::Button& fold = TextButton(open, "FoldButton", {0, 1}, {kWidth - 56, 0}, {56, 56}, {0.2f, 0.24f, 0.3f, 0.9f}, foldLabel);
  foldLabel->SetText("<");

  // The height is 3 * (118 + 8) = 378. Three entries with two gaps use 370, and the last 8
  // separate them from the hidden-quests bar.
  RectTransform& entries = TrackerTopLeft(open, "Entries", {0, -64}, {kWidth, 3 * (kEntryHeight + 8)});
  auto& column = entries.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetSpacing(8);
  column.SetChildAlignment(engine::TextAnchor::UpperLeft);

  RectTransform& templates = TrackerTopLeft(open, "Templates", {0, 0}, {kWidth, 10});
  QuestTrackerConditionElement& rowTemplate = BuildTrackerRow(templates, "RowTemplate");
  rowTemplate.GetGameObject().SetActive(false);

  auto& panel = root.GetGameObject().AddComponent<QuestTrackerPanel>();
  // The count of 3 is repeated in the height of Entries and in the offset of HiddenQuests, so a
  // different number of entries means changing all three places.
  for (int i = 0; i < 3; ++i) panel._questElements.emplace_back(BuildEntry(entries, i, rowTemplate));

  RectTransform& hiddenRect = TrackerTopLeft(open, "HiddenQuests", {0, -64 - 3 * (kEntryHeight + 8)}, {kWidth, 48});
  FlatImage(hiddenRect, {0.1f, 0.13f, 0.17f, 0.85f}, true);
  auto& hiddenButton = hiddenRect.GetGameObject().AddComponent<engine::Button>();
  engine::Text& hiddenText = Label(hiddenRect, "Label", 26, engine::TextAnchor::MiddleCenter);
  auto& hidden = hiddenRect.GetGameObject().AddComponent<QuestTrackerHiddenQuestsElement>();
  hidden._text = &hiddenText;
  hidden._btn = &hiddenButton;
  hiddenRect.GetGameObject().SetActive(false);

  RectTransform& closed = TrackerTopLeft(root, "Closed", {0, 0}, {120, 56});
  FlatImage(closed, {0.1f, 0.13f, 0.17f, 0.85f}, true);
  engine::Text* unfoldLabel = nullptr;
  engine::Button& unfold = TextButton(closed, "UnfoldButton", {0.5f, 0.5f}, {0, 0}, {110, 50}, {0.2f, 0.24f, 0.3f, 0.9f}, unfoldLabel);
  unfoldLabel->SetText(">");
  // Open is left active and Closed is switched off, so the tracker starts unfolded.
  closed.GetGameObject().SetActive(false);

  panel._titleButton = &titleButton;
  panel._counterUnit = &badge;
  panel._hiddenQuestsElement = &hidden;
  // The unfold button goes before the fold button; both have the same type, so swapping them would
  // still compile.
  panel.SetUp(&open.GetGameObject(), &closed.GetGameObject(), &unfold, &fold);
  return panel;
}

}  // namespace cairn::ui
