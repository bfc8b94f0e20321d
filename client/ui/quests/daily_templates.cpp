/*
 * Builds the object trees of three windows in code (the login calendar, the daily quests and the
 * reward for time online) and registers a builder and a window type for each. A builder gets an
 * empty root, covers it with a backdrop, adds the window component to that root, then creates the
 * visible parts and stores pointers to them in the component's fields. Pieces the window needs in
 * variable number are built once as an inactive template, while fixed pieces are wired directly.
 * No game data is read here: texts come from keys, pictures are placeholders or flat colours, and
 * what to show is left to the window components.
 */
#include "client/ui/quests/daily_templates.h"

#include <memory>
#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/daily_marathon_bar.h"
#include "client/ui/quests/daily_quest_ui.h"
#include "client/ui/quests/daily_reward_view.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/quests/reward_for_online_ui.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace cairn::ui {
// Named, not anonymous: the folder's files are compiled together, and the quest window's
// template has pieces of the same names.
namespace daily_parts {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

// Not just the window background: the calendar strip, the marathon bar's main mask and the online
// bar are filled with it too, so a change here shows in all three windows.
constexpr Color kBackdrop{0.04f, 0.06f, 0.09f, 0.94f};
constexpr Color kPanel{0.11f, 0.14f, 0.18f, 1};
constexpr Color kCell{0.17f, 0.21f, 0.26f, 1};
constexpr Color kGreen{0.3f, 0.62f, 0.3f, 1};
constexpr Color kGrey{0.35f, 0.37f, 0.4f, 1};
constexpr Color kGold{0.95f, 0.8f, 0.3f, 1};
constexpr Color kPremium{0.55f, 0.35f, 0.8f, 1};
constexpr Color kAmberAds{0.72f, 0.5f, 0.18f, 1};

// Makes a new sprite on each call, known by its name and a 64 by 64 rect. Two calls with the same
// name give two distinct objects, so compare such sprites by name, not by pointer.
std::shared_ptr<const engine::Sprite> Placeholder(const std::string& name) {
  return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{0, 0, 64, 64});
}

// First step of all three window builders; the returned rect is the parent under which they place
// their panels.
RectTransform& BackdropRoot(GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  FlatImage(rect, kBackdrop, true);
  return rect;
}

// ---- the login-reward calendar ----

constexpr float kDayW = 200;
// Several sizes follow from this height: the scrolling row is 20 taller (400), the strip that
// clips it 40 taller (420) and the introduction's frame 12 taller (392). Raising it pushes the
// strip's lower edge down towards the buttons, whose offsets are fixed.
constexpr float kDayH = 380;

// Builds the calendar's prototype cell and fills every reference DailyRewardElement has, including
// the two it treats as optional. The day number, reward and state are left for Setup, so the cell
// carries no real content yet.
DailyRewardElement& BuildDayCell(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "DayTemplate", {0, 0.5f}, {0, 0}, {kDayW, kDayH});
  auto& bg = FlatImage(rect, kCell, true);
  engine::Text& day = Label(Anchored(rect, "Day", {0.5f, 1}, {0, -10}, {kDayW, 60}), "Label", 40, engine::TextAnchor::MiddleCenter);
  RectTransform& lineRect = Anchored(rect, "DayLine", {0.5f, 1}, {0, -74}, {kDayW - 40, 6});
  auto& line = FlatImage(lineRect, kGold);
  // The rarity plate is made before the reward picture so that it lies beneath it; at 150 against
  // 130 it leaves a rim of 10 on each side.
  RectTransform& rarityRect = Anchored(rect, "Rarity", {0.5f, 0.5f}, {0, 0}, {150, 150});
  auto& rarity = FlatImage(rarityRect, Color::White());
  RectTransform& rewardRect = Anchored(rect, "Reward", {0.5f, 0.5f}, {0, 0}, {130, 130});
  auto& reward = FlatImage(rewardRect, Color::White());
  engine::Text& count = Label(Anchored(rect, "Count", {0.5f, 0}, {0, 14}, {kDayW, 60}), "Label", 40, engine::TextAnchor::MiddleCenter);
  auto& hint = rect.GetGameObject().AddComponent<HintTouchHandler>();
  auto& cell = rect.GetGameObject().AddComponent<DailyRewardElement>();
  cell._activeStateBg = Placeholder("daily_day_active");
  cell._inActiveStateBg = Placeholder("daily_day_spent");
  cell._selectedStateBg = Placeholder("daily_day_selected");
  cell._inActiveRewardSprite = Placeholder("daily_day_taken_mark");
  // The root is the reward picture's own transform. Whatever is attached to it moves with the
  // picture, while the rarity plate and the count are siblings and stay unaffected.
  cell._rewardRootTransform = &rewardRect.GetTransform();
  cell._bg = &bg;
  cell._dayNumberText = &day;
  cell._dayLine = &line;
  cell._rewardImage = &reward;
  cell._rarityImage = &rarity;
  cell._rewardCount = &count;
  cell._hintTouchHandler = &hint;
  // The template itself must not appear in the window, so it is switched off once everything is
  // wired.
  rect.GetGameObject().SetActive(false);
  return cell;
}

// Lays out the calendar and hands its parts to DailyRewardView. The strip starts without day
// cells, because the view makes them from the prototype and puts them under the content transform.
void BuildDailyRewardWindow(GameObject& root) {
  RectTransform& rect = BackdropRoot(root);
  auto& window = root.AddComponent<DailyRewardView>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {1000, 900});
  FlatImage(panel, kPanel, true);
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -20}, {900, 90}), "Label", "daily_reward_title_key", 52);

  RectTransform& strip = Anchored(panel, "Strip", {0.5f, 1}, {0, -140}, {940, kDayH + 40});
  FlatImage(strip, kBackdrop, true);
  // Cuts off whatever reaches past the 940 by 420 strip: day cells scrolled out of view as well as
  // the introduction's frame while it sweeps.
  strip.GetGameObject().AddComponent<engine::RectMask2D>();
  // Output of SideScrollingRow, which has to point it at the row's content; it is dereferenced
  // right after the call with no check for null.
  RectTransform* contentRect = nullptr;
  engine::ScrollRect& scroll = SideScrollingRow(strip, kDayH + 20, 16, {12, 12, 10, 10}, contentRect);
  RectTransform& content = *contentRect;
  // A child of the strip, not of the scrolled content, so it does not move when the cells scroll.
  // It measures 212 by 392, which leaves 6 on each side of a 200 by 380 cell when the two share a
  // centre; the central pivot makes its position the middle of the frame.
  RectTransform& frame = Anchored(strip, "FakeSelectionFrame", {0, 0.5f}, {0, 0}, {kDayW + 12, kDayH + 12});
  frame.SetPivot({0.5f, 0.5f});
  FlatImage(frame, {kGold.r, kGold.g, kGold.b, 0.35f});
  frame.GetGameObject().SetActive(false);

  // A separate parent keeps the prototype out of the scrolling row, where it would sit among the
  // real days.
  RectTransform& templates = Anchored(panel, "Templates", {0, 0}, {0, 0}, {10, 10});
  window._dailyRewardElementPrototype = &BuildDayCell(templates);
  window._contentTransform = &content.GetTransform();
  window._scroll = &scroll;
  // The take button and the waiting indicator are both 420 wide and overlap at the bottom centre
  // (offsets 120 and 150). Both are left active here, so the view has to show one and hide the
  // other.
  window._getRewardButton = &KeyButton(panel, "TakeButton", {0.5f, 0}, {0, 120}, {420, 110}, kGreen, "daily_reward_take_key");
  window._notEnoughTimeToRewardButton =
      &KeyButton(panel, "WaitingIndicator", {0.5f, 0}, {0, 150}, {420, 90}, kGrey, "daily_reward_wait_key");
  window._closeButton = &KeyButton(panel, "CloseButton", {1, 1}, {-20, -20}, {90, 90}, panel_colors::kCloseRed, "close_x_key");
  window._timeToNextRewardText =
      &Label(Anchored(panel, "Countdown", {0.5f, 0}, {0, 60}, {600, 70}), "Label", 40, engine::TextAnchor::MiddleCenter);
  // The introduction's times and curve keep their defaults: 0.5 + 1.5 + 5.0 + 0.4 + 0.2 = 7.6 s.
  // What is set here is the frame, the glint's sprite and its path, 260 long from -130 to 130,
  // twice the width of the 130 reward picture.
  window._firstAnimSettings.FakeSelectionFrame = &frame;
  window._firstAnimSettings.GlintSprite = Placeholder("daily_glint");
  window._firstAnimSettings.StartGlintPosition = {-130, 0};
  window._firstAnimSettings.EndGlintPosition = {130, 0};
}


// ---- the daily quests ----

constexpr float kRowW = 960;
constexpr float kRowH = 190;

// Base of the quest row and the ads blocks. The pivot is at the top centre, so a block hangs down
// from its position; the offset stays zero because the quest column places its children itself.
RectTransform& Block(RectTransform& parent, const std::string& name, float width, float height) {
  RectTransform& rect = Anchored(parent, name, {0.5f, 1}, {0, 0}, {width, height});
  rect.SetPivot({0.5f, 1});
  return rect;
}

// Builds the inactive template of a quest row: icon on the left, description above the counter and
// the stars, buttons along the right edge. The icon spans x 30 to 150 and the texts start at 170,
// so a wider icon needs both texts moved.
DailyQuestElement& BuildQuestRow(RectTransform& parent) {
  RectTransform& rect = Block(parent, "QuestRowTemplate", kRowW, kRowH);
  auto& bg = FlatImage(rect, kCell, true);
  RectTransform& premium = Anchored(rect, "Premium", {0, 1}, {0, 0}, {kRowW, 8});
  premium.SetPivot({0, 1});
  FlatImage(premium, kPremium);
  RectTransform& iconRect = Anchored(rect, "ConditionIcon", {0, 0.5f}, {90, 0}, {120, 120});
  iconRect.SetPivot({0.5f, 0.5f});
  auto& icon = FlatImage(iconRect, Color::White());
  RectTransform& descrRect = Anchored(rect, "Description", {0, 1}, {170, -16}, {520, 100});
  descrRect.SetPivot({0, 1});
  engine::Text& description = Label(descrRect, "Label", 34, engine::TextAnchor::UpperLeft);
  RectTransform& counterRect = Anchored(rect, "Counter", {0, 0}, {170, 16}, {240, 56});
  counterRect.SetPivot({0, 0});
  engine::Text& counter = Label(counterRect, "Label", 36, engine::TextAnchor::MiddleLeft);
  auto& row = rect.GetGameObject().AddComponent<DailyQuestElement>();
  // Adds three stars from left to right, their centres at x = 430, 486 and 542. With a width of 46
  // and a step of 56 there is a gap of 10 between them. The order in _marathonPoints is the order
  // on screen.
  for (int i = 0; i < 3; ++i) {
    RectTransform& star = Anchored(rect, "Star" + std::to_string(i), {0, 0}, {430.0f + 56.0f * static_cast<float>(i), 44}, {46, 46});
    star.SetPivot({0.5f, 0.5f});
    FlatImage(star, kGold);
    row._marathonPoints.emplace_back(star.GetGameObject());
  }
  row._resetQuestBtn = &KeyButton(rect, "ResetButton", {1, 1}, {-16, -16}, {200, 70}, kGrey, "daily_quest_reset_key");
  row._completeBtn = &KeyButton(rect, "CompleteButton", {1, 0}, {-16, 16}, {240, 80}, kGreen, "daily_quest_complete_key");
  row._howCompleteBtn = &KeyButton(rect, "HowButton", {1, 0.5f}, {-270, 0}, {70, 70}, kGrey, "daily_quest_how_key");
  row._premiumVisual = &premium.GetGameObject();
  row._bg = &bg;
  row._conditionIcon = &icon;
  row._conditionCounterText = &counter;
  row._conditionDescriptionText = &description;
  rect.GetGameObject().SetActive(false);
  return row;
}

// Unlike the quest row this is no template: both blocks are built straight into the quest column
// and stay hidden until the window switches one on. The two calls differ in name, title key and
// button colour.
DailyQuestWatchAdsElement& BuildAdsBlock(RectTransform& parent, const std::string& name, const std::string& key, Color color) {
  RectTransform& rect = Block(parent, name, kRowW, 150);
  FlatImage(rect, kCell);
  KeyText(Anchored(rect, "Title", {0, 0.5f}, {30, 0}, {560, 100}), "Label", key, 34).SetAlignment(engine::TextAnchor::MiddleLeft);
  auto& block = rect.GetGameObject().AddComponent<DailyQuestWatchAdsElement>();
  block._watchAdsButton = &KeyButton(rect, "WatchButton", {1, 0.5f}, {-20, 0}, {300, 90}, color, "daily_quest_watch_ads_key");
  rect.GetGameObject().SetActive(false);
  return block;
}

// A slider used purely as a progress display: it has a fill but no handle, and it is not
// interactable, so the player cannot drag it.
engine::Slider& BarSlider(RectTransform& parent, const std::string& name, Color fill) {
  RectTransform& rect = Stretched(parent, name);
  RectTransform& fillRect = Stretched(rect, "Fill");
  FlatImage(fillRect, fill);
  auto& slider = rect.GetGameObject().AddComponent<engine::Slider>();
  slider.SetFillRect(&fillRect);
  slider.SetInteractable(false);
  return slider;
}

// Builds the inactive template of one marathon threshold. It is anchored to the bar's left end
// with a central pivot, so its x is the distance of its middle from that end: 380 puts it halfway
// along the 760 bar.
DailyMarathonProgressBarThreshold& BuildChest(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "ChestTemplate", {0, 0.5f}, {0, 0}, {90, 90});
  rect.SetPivot({0.5f, 0.5f});
  RectTransform& notchRect = Anchored(rect, "Notch", {0.5f, 0.5f}, {0, 0}, {8, 40});
  auto& notch = FlatImage(notchRect, {0.9f, 0.9f, 0.9f, 1});
  RectTransform& pointerRect = Anchored(rect, "Pointer", {0.5f, 0.5f}, {0, -34}, {28, 20});
  auto& pointer = FlatImage(pointerRect, Color::White());
  pointer.SetSprite(Placeholder("marathon_pointer"));
  RectTransform& chestRect = Anchored(rect, "Chest", {0.5f, 0.5f}, {0, 84}, {90, 90});
  auto& chest = FlatImage(chestRect, Color::White(), true);
  chest.SetSprite(Placeholder("marathon_chest"));
  auto& button = chestRect.GetGameObject().AddComponent<engine::Button>();
  // The lock is a child of the chest picture, not of the threshold, so it stays in the picture's
  // corner when the picture moves and vanishes when the picture is hidden.
  RectTransform& lockRect = Anchored(chestRect, "Lock", {1, 0}, {0, 0}, {36, 36});
  lockRect.SetPivot({1, 0});
  FlatImage(lockRect, kPremium);
  engine::Text& points = Label(Anchored(rect, "Points", {0.5f, 0.5f}, {0, -76}, {90, 44}), "Label", 30, engine::TextAnchor::MiddleCenter);
  auto& threshold = rect.GetGameObject().AddComponent<DailyMarathonProgressBarThreshold>();
  threshold._chestButton = &button;
  threshold._image = &chest;
  threshold._pointerImage = &pointer;
  threshold._lock = &lockRect.GetGameObject();
  threshold._spritePremium = Placeholder("marathon_chest_premium");
  threshold._pointerPremiumSprite = Placeholder("marathon_pointer_premium");
  threshold._threshold = &points;
  threshold._rectTransform = &rect;
  threshold._sliderThresholdImage = &notch;
  rect.GetGameObject().SetActive(false);
  return threshold;
}

// Today's points stand left of the bar, in a row with it, so no chest or fill runs under them;
// the chests rise above the bar, their thresholds and then the take button hang under it.
DailyMarathonProgressBar& BuildMarathonBar(RectTransform& parent) {
  // The widths have to add up: 110 for the points, a gap of 20 and 760 for the bar make the 890 of
  // the row. Change one and the row's width must follow.
  RectTransform& line = Row(parent, "Progress", {0.5f, 0}, {0, 182}, {890, 36}, 20);
  RectTransform& points = Sized(line, "Points", {110, 80});
  RectTransform& area = Sized(line, "MarathonBar", {760, 36});
  // The order of creation is the order of layers: premium background, premium progress, then the
  // main mask with its own opaque-looking backdrop, and the chests above them. The premium
  // progress can therefore be seen only where the main mask does not cover it.
  RectTransform& premiumBg = Stretched(area, "PremiumBg");
  FlatImage(premiumBg, {0.25f, 0.17f, 0.35f, 1});
  engine::Slider& premium = BarSlider(area, "PremiumProgress", kPremium);
  RectTransform& mainMask = Stretched(area, "MainMask");
  FlatImage(mainMask, kBackdrop);
  mainMask.GetGameObject().AddComponent<engine::RectMask2D>();
  engine::Slider& main = BarSlider(mainMask, "MainProgress", kGreen);
  auto& mask = area.GetGameObject().AddComponent<DailyMarathonProgressMask>();
  // Both rects are handed over because the main slider is stretched inside its mask: a change to
  // the mask's width alone would change the slider's width as well, and with it the length of the
  // fill.
  mask._mainProgressMask = &mainMask;
  mask._mainProgress = main.GetGameObject().GetComponent<RectTransform>();
  mask._additionalBgMask = &premiumBg;
  RectTransform& chests = Stretched(area, "Chests");
  auto& bar = area.GetGameObject().AddComponent<DailyMarathonProgressBar>();
  bar._mainProgress = &main;
  bar._additionalProgress = &premium;
  bar._progressMask = &mask;
  // The template hangs under the bar's area, not under the chests' root, so it is not counted
  // among that root's children.
  bar._thresholdTemplate = &BuildChest(area);
  bar._elementsRoot = &chests.GetTransform();
  // The take button shares its parent with the chests, so code that clears every child of
  // _elementsRoot would remove the button too.
  bar._takeRewardBtn = &KeyButton(chests, "TakeButton", {0, 0.5f}, {0, -150}, {220, 70}, kGreen, "daily_marathon_take_key");
  // With the pivot in the middle the button takes the same x as a chest to stand centred below it;
  // both are anchored to the bar's left end.
  bar._takeRewardBtn->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  bar._currentPointsText = &Label(points, "Label", 44, engine::TextAnchor::MiddleCenter);
  return bar;
}

// Lays out the quest list above and the marathon panel below, and connects both to DailyQuestUI.
// The list holds no quest rows at first, just the two hidden ads blocks.
void BuildDailyQuestWindow(GameObject& root) {
  RectTransform& rect = BackdropRoot(root);
  auto& window = root.AddComponent<DailyQuestUI>();
  window._toggles = &BuildQuestTabBar(rect);

  RectTransform& list = Anchored(rect, "Quests", {0.5f, 1}, {0, -kQuestContentTop}, {1000, 1140});
  list.SetPivot({0.5f, 1});
  FlatImage(list, kPanel, true);
  RectTransform& content = Anchored(list, "Content", {0.5f, 1}, {0, -20}, {kRowW, 10});
  content.SetPivot({0.5f, 1});
  // The layout group places the children but leaves their sizes alone, so each keeps the size its
  // builder gave it. They run downwards from the content's top edge past its nominal height of 10.
  // Five rows take 5 * 190 + 4 * 16 = 1014 of the 1120 left in the list; nothing here scrolls or
  // clips, so a longer column would run out of the panel.
  auto& column = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(16);
  RectTransform& templates = Anchored(rect, "Templates", {0.5f, 1}, {0, -kQuestContentTop}, {kRowW, 10});
  window._elementTemplate = &BuildQuestRow(templates);
  window._elementsRoot = &content.GetTransform();
  window._adsElement = &BuildAdsBlock(content, "AdsBlock", "daily_quest_ads_block_key", kAmberAds);
  window._adsPremiumElement = &BuildAdsBlock(content, "AdsPremiumBlock", "daily_quest_ads_premium_block_key", kPremium);

  RectTransform& panel = Anchored(rect, "Marathon", {0.5f, 0}, {0, 60}, {1000, 560});
  panel.SetPivot({0.5f, 0});
  window._rewardPanelBg = &FlatImage(panel, kPanel, true);
  window._rewardPanelBgNoQuest = Placeholder("daily_marathon_bg_no_quest");
  window._rewardPanel = &panel.GetGameObject();
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -20}, {900, 70}), "Label", "daily_marathon_title_key", 44);
  // Covers the same area as the reset timer, -100 to -220 against -110 to -180 from the panel's
  // top, and so starts hidden.
  RectTransform& noQuest = Anchored(panel, "NoQuest", {0.5f, 1}, {0, -100}, {900, 120});
  noQuest.SetPivot({0.5f, 1});
  KeyText(noQuest, "Label", "daily_quest_no_quests_key", 34);
  noQuest.GetGameObject().SetActive(false);
  window._noQuestPanel = &noQuest.GetGameObject();
  RectTransform& timerRect = Anchored(panel, "ResetTimer", {0.5f, 1}, {0, -110}, {900, 70});
  timerRect.SetPivot({0.5f, 1});
  auto& timer = timerRect.GetGameObject().AddComponent<MarathonResetTimerText>();
  timer._marathonResetTimerText = &Label(timerRect, "Label", 34, engine::TextAnchor::MiddleCenter);
  window._marathonResetTimerText = &timer;
  // The bar has to exist before the star target, which becomes a child of its points label and so
  // follows that label wherever the layout puts it.
  DailyMarathonProgressBar& bar = BuildMarathonBar(panel);
  // A quest's stars fly to today's points.
  window._star = &Sized(*bar._currentPointsText->GetComponent<RectTransform>(), "StarTarget", {60, 60});
}

// ---- the reward for time online ----

loot_box::RewardElement& BuildOnlineRewardCell(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "Reward", {0.5f, 0}, {0, 40}, {120, 120});
  rect.SetPivot({0.5f, 0});
  RectTransform& rarityRect = Stretched(rect, "Rarity");
  auto& rarity = FlatImage(rarityRect, Color::White());
  auto& icon = FlatImage(Stretched(rect, "Icon"), Color::White());
  engine::Text& count = Label(Anchored(rect, "Count", {1, 0}, {-6, 4}, {80, 40}), "Label", 30, engine::TextAnchor::LowerRight);
  // The strip's object and its image go into two separate fields but belong to the same object:
  // hiding _durabilityGo hides the image too. It starts hidden.
  RectTransform& durability = Anchored(rect, "Durability", {0.5f, 0}, {0, 0}, {100, 8});
  auto& durabilityFill = FlatImage(durability, kGreen);
  durability.GetGameObject().SetActive(false);
  auto& cell = rect.GetGameObject().AddComponent<loot_box::RewardElement>();
  cell._itemIcon = &icon;
  cell._count = &count;
  cell._rarityImage = &rarity;
  cell._durabilityGo = &durability.GetGameObject();
  cell._duranilityImage = &durabilityFill;
  cell._disableLongTap = true;
  return cell;
}

// Builds one threshold of the online bar. The share "at" becomes the horizontal anchor, so the
// marker keeps its relative place if the bar's width changes.
RewardForOnlineElement& BuildOnlineMarker(RectTransform& bar, int index, float at) {
  RectTransform& rect = Anchored(bar, "Marker" + std::to_string(index), {at, 0.5f}, {0, 0}, {160, 40});
  rect.SetPivot({0.5f, 0.5f});
  // Off and On have the same size and place and are both active here; the marker component decides
  // which is seen. Until then On, made later, lies over Off.
  auto& off = FlatImage(Anchored(rect, "Off", {0.5f, 0.5f}, {0, 0}, {20, 52}), kGrey);
  auto& on = FlatImage(Anchored(rect, "On", {0.5f, 0.5f}, {0, 0}, {20, 52}), kGold);
  auto& highlight = FlatImage(Anchored(rect, "Highlight", {0.5f, 0}, {0, 30}, {150, 150}), {kGold.r, kGold.g, kGold.b, 0.35f});
  auto& cell = BuildOnlineRewardCell(rect);
  // Replaces the height of 40 that BuildOnlineRewardCell gave the cell; the offset counts from the
  // marker's lower edge, since the cell is anchored and pivoted there.
  cell.GetComponent<RectTransform>()->SetAnchoredPosition({0, 45});
  RectTransform& markRect = Anchored(rect, "Taken", {0.5f, 0}, {0, 85}, {64, 64});
  auto& mark = FlatImage(markRect, kGreen);
  engine::Text& time = Label(Anchored(rect, "Time", {0.5f, 0}, {0, -70}, {160, 44}), "Label", 30, engine::TextAnchor::MiddleCenter);
  auto& marker = rect.GetGameObject().AddComponent<RewardForOnlineElement>();
  marker._thresholdOnImage = &on;
  marker._thresholdOffImage = &off;
  marker._selectedHighLight = &highlight;
  marker._timeToGetRewardText = &time;
  marker._takenMarker = &mark;
  marker._rectTransform = &rect;
  marker._rewardElement = &cell;
  return marker;
}

// Lays out the window with three fixed markers, so no template is needed here. The bar, its
// markers and the take button lie under one canvas group; the online time and the renewal timer
// are children of the panel, outside the group, and stay visible when it is faded out.
void BuildRewardForOnlineWindow(GameObject& root) {
  RectTransform& rect = BackdropRoot(root);
  auto& window = root.AddComponent<RewardForOnlineUI>();
  window._toggles = &BuildQuestTabBar(rect);
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 1}, {0, -kQuestContentTop}, {1000, 900});
  FlatImage(panel, kPanel, true);
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -20}, {900, 80}), "Label", "reward_for_online_title_key", 48);

  RectTransform& area = Stretched(panel, "Rewards");
  auto& group = area.GetGameObject().AddComponent<engine::CanvasGroup>();
  RectTransform& barRect = Anchored(area, "Bar", {0.5f, 0.5f}, {0, 20}, {860, 30});
  FlatImage(barRect, kBackdrop);
  auto& fill = FlatImage(Stretched(barRect, "Fill"), kGreen);
  fill.SetType(engine::Image::Type::Filled);
  fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
  // Starts empty, so no progress is shown before the window sets a share between 0 and 1.
  fill.SetFillAmount(0);
  // Shares of the 860 bar, which put the markers' centres at 215, 516 and 774. A marker is 160
  // wide, so the last one ends at 854, just inside the bar. They are positions on screen, not
  // times.
  const float places[] = {0.25f, 0.6f, 0.9f};
  for (int i = 0; i < 3; ++i) window._elements.emplace_back(BuildOnlineMarker(barRect, i, places[i]));
  window._takeRewardButton = &KeyButton(area, "TakeButton", {0.5f, 0}, {0, 150}, {420, 110}, kGreen, "reward_for_online_take_key");
  window._onlineTimeText =
      &Label(Anchored(panel, "OnlineTime", {0.5f, 0}, {0, 60}, {900, 60}), "Label", 36, engine::TextAnchor::MiddleCenter);
  // The waiting line and its timer stay on one line, smaller where a language runs long.
  window._updateTimerText =
      &ShrinkToFit(Label(Anchored(panel, "RenewTimer", {0.5f, 0.5f}, {0, 0}, {900, 80}), "Label", 40, engine::TextAnchor::MiddleCenter));
  window._progressBar = &fill;
  window._rewardsRoot = &barRect;
  window._anyNotTakenStateCanvasGroup = &group;
}

}  // namespace daily_parts

// Makes the three windows available in this world. Each needs both steps: a template under its
// resource name, which supplies the objects, and the registration of its type. AddTemplate is
// given the builder function rather than a finished window, and the name must match the one the
// window type is looked up by.
void InstallDailyWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  WindowTypes& types = WindowTypes::Of(world);
  resources.AddTemplate("UI/DailyRewardView", daily_parts::BuildDailyRewardWindow);
  types.Register<DailyRewardView>();
  resources.AddTemplate("UI/DailyQuestUI", daily_parts::BuildDailyQuestWindow);
  types.Register<DailyQuestUI>();
  resources.AddTemplate("UI/RewardForOnlineUI", daily_parts::BuildRewardForOnlineWindow);
  types.Register<RewardForOnlineUI>();
}

}  // namespace cairn::ui
