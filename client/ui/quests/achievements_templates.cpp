// The achievements window's template, built in code and registered under "UI/AchievementsUI"
// with its window type and the star pictures: the family's tab bar, the header with the stars
// and the not-completed-first toggle, and the list of achievement rows.

#include "client/ui/panel_colors.h"
#include "client/ui/quests/achievements_ui.h"

#include <memory>
#include <string>

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace cairn::ui {
namespace achievements_layout {
namespace {

// Sets both the star objects in a row and the range of counter pictures. The picture loops run
// from 0 up to and including this number, so 5 stars need six pictures, one of them for no claimed
// stage.
constexpr int kStarObjects = 5;
constexpr int kRewardCells = 3;
constexpr const char* kStarOn = "UI/Sprites/achievement_star_on";
constexpr const char* kStarOff = "UI/Sprites/achievement_star_off";
constexpr const char* kStarGlowOn = "UI/Sprites/achievement_star_glow_on";
constexpr const char* kStarGlowOff = "UI/Sprites/achievement_star_glow_off";
const std::string kStarsCounterPicture = "UI/Sprites/achievement_stars_";

// Finds the resources through the world of an object already in the tree, so the builders need no
// resources argument. The path has to be one that InstallAchievementsWindow registers.
std::shared_ptr<const engine::Sprite> Sprite(engine::GameObject& any, const std::string& path) {
  return any.GetWorld().App().Resources().Load<engine::Sprite>(path);
}

// For captions that stay the same while the window lives. The key itself goes in as the text
// before the LocalizedLabel is added; texts that UpdateView or Setup fill in use a plain Label
// instead.
engine::Text& KeyCaption(engine::RectTransform& parent, const std::string& key, int size, engine::TextAnchor anchor) {
  engine::Text& text = Label(parent, "Label", size, anchor);
  text.SetText(key);
  text.GetGameObject().AddComponent<LocalizedLabel>();
  return text;
}

// Builds the one row that UpdateView later clones. Every part that Setup changes has to be stored
// in a field of the row or of its reward block here, since Setup reaches most parts through those
// references and skips a null one.
AchievementElement& BuildRow(engine::RectTransform& parent) {
  using engine::RectTransform;
  constexpr float kW = 1000;
  RectTransform& rect = Anchored(parent, "AchievementTemplate", {0.5f, 1}, {0, 0}, {kW, 230});
  // With the pivot on the top edge, the row hangs down from its anchor point.
  rect.SetPivot({0.5f, 1});
  FlatImage(rect, {0.17f, 0.21f, 0.26f, 1});
  auto& row = rect.GetGameObject().AddComponent<AchievementElement>();
  RectTransform& titleRect = Anchored(rect, "Title", {0, 1}, {20, -10}, {560, 50});
  titleRect.SetPivot({0, 1});
  row._title = &Label(titleRect, "Label", 32, engine::TextAnchor::MiddleLeft);
  // The description takes the band down to the stars: a long one (with its count) wraps onto a
  // second, closer line rather than running under the rewards.
  constexpr float kDescriptionTop = 66, kStarsTop = 124;
  // The title ends 60 below the row's top (10 + 50). The description starts at 66 and gets 124 -
  // 66 = 58 of height, so moving the stars resizes it as well.
  RectTransform& descRect = Anchored(rect, "Description", {0, 1}, {20, -kDescriptionTop}, {560, kStarsTop - kDescriptionTop});
  descRect.SetPivot({0, 1});
  auto& desc = descRect.GetGameObject().AddComponent<engine::RichText>();
  desc.SetFontSize(26);
  desc.SetAlignment(engine::TextAnchor::MiddleLeft);
  desc.SetWordWrap(true);
  desc.SetLineSpacing(0.9f);
  // The text takes no pointer hits, so it doesn't stand between the pointer and what lies behind
  // it.
  desc.SetRaycastTarget(false);
  row._desc = &desc;
  RectTransform& stars = Anchored(rect, "Stars", {0, 1}, {20, -kStarsTop}, {5 * 56, 50});
  stars.SetPivot({0, 1});
  for (int i = 0; i < kStarObjects; ++i) {
    // The centers fall at 28, 84, 140, 196 and 252. With a width of 48 the last star ends at 276,
    // inside the 280 of its parent.
    RectTransform& star = Anchored(stars, "Star" + std::to_string(i), {0, 0.5f}, {28.0f + 56.0f * static_cast<float>(i), 0}, {48, 48});
    // Left to right order matters: Setup counts the stages back from the last entry and gives that
    // entry the glow sprites.
    row._stars.emplace_back(FlatImage(star, engine::Color::White()));
  }
  row._completedStageImage = Sprite(parent.GetGameObject(), kStarOn);
  row._unCompletedStageImage = Sprite(parent.GetGameObject(), kStarOff);
  row._completedStageImageGlow = Sprite(parent.GetGameObject(), kStarGlowOn);
  row._unCompletedStageImageGlow = Sprite(parent.GetGameObject(), kStarGlowOff);
  RectTransform& barRect = Anchored(rect, "Progress", {0, 0}, {20, 24}, {520, 22});
  FlatImage(barRect, {0.08f, 0.09f, 0.1f, 1});
  engine::Image& fill = FlatImage(Stretched(barRect, "Fill"), {0.35f, 0.8f, 0.35f, 1});
  // Setup shows progress through the fill amount, which takes effect on an image of the Filled
  // type.
  fill.SetType(engine::Image::Type::Filled);
  fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
  row._progressImage = &fill;
  RectTransform& counterRect = Anchored(rect, "StarsCounter", {0, 1}, {320, -120}, {56, 56});
  row._starsCounterImage = &FlatImage(counterRect, engine::Color::White());
  // The position in this list is the number of claimed stages, so the pictures must be added in
  // rising order, starting with the one for 0.
  for (int i = 0; i <= kStarObjects; ++i) row._starsCountersImages.push_back(Sprite(parent.GetGameObject(), kStarsCounterPicture + std::to_string(i)));

  // The reward block stacks its caption, its cells and the claim button, top down.
  RectTransform& blockRect = Column(rect, "Rewards", {1, 0.5f}, {-20, 0}, {400, 210}, 4);
  engine::Image& canReceive = FlatImage(blockRect, {0.3f, 0.5f, 0.25f, 0.6f});
  auto& block = blockRect.GetGameObject().AddComponent<RewardElementBlock>();
  block._canReceiveBg = &canReceive;
  RectTransform& topRect = Sized(blockRect, "Top", {380, 40});
  block._topText = &ShrinkToFit(Label(topRect, "Label", 24, engine::TextAnchor::MiddleCenter));
  // Caption, cells and button take 40 + 100 + 56 = 196 of the block's 210 height, which leaves 14
  // for the gaps. Three cells of 100 likewise fit the 380 width.
  RectTransform& cells = Row(blockRect, "Cells", {0.5f, 0.5f}, {0, 0}, {380, 100}, 10);
  // The layout rests switched off. Setup turns it on just long enough to place the cells, because
  // an active layout would compete with their fly-in for the same positions.
  cells.GetGameObject().GetComponent<engine::HorizontalLayoutGroup>()->SetEnabled(false);
  for (int i = 0; i < kRewardCells; ++i) {
    block._rewardElements.emplace_back(loot_box::MakeRewardCell(cells, "Cell" + std::to_string(i), {0, 0}, {100, 100}));
  }
  // TextButton hands its label back through this pointer, so the caption can be given its key
  // afterwards.
  engine::Text* claimLabel = nullptr;
  engine::Button& claim = TextButton(blockRect, "ClaimButton", {0.5f, 0.5f}, {0, 0}, {240, 56}, panel_colors::kGreen, claimLabel);
  claimLabel->SetText("achievements_claim_key");
  claimLabel->GetGameObject().AddComponent<LocalizedLabel>();
  block._receiveRewardButton = &claim;
  // The same button is stored twice: the block's reference carries the click, while the row's
  // gives the height from which the reward cells fly in.
  row._getRewardButton = &claim;
  row._rewardElementBlock = &block;
  // The prototype stays hidden. Setup activates each clone once it has something to show.
  rect.GetGameObject().SetActive(false);
  return row;
}

// Runs as the template's builder on a bare root object. The window component is added early, and
// its references are filled in as the parts come into being.
void BuildWindow(engine::GameObject& root) {
  using engine::RectTransform;
  engine::RectTransform& rect = FullScreen(root);
  FlatImage(rect, {0.05f, 0.07f, 0.1f, 0.95f}, true);
  auto& window = root.AddComponent<AchievementsUI>();
  window._group = &BuildQuestTabBar(rect);

  RectTransform& header = Anchored(rect, "Header", {0.5f, 1}, {0, -196}, {1040, 90});
  FlatImage(header, panel_colors::kPanel);
  RectTransform& starsCaption = Anchored(header, "StarsCaption", {0, 0.5f}, {20, 0}, {180, 60});
  KeyCaption(starsCaption, "achievements_stars_key", 30, engine::TextAnchor::MiddleLeft);
  RectTransform& starsRect = Anchored(header, "Stars", {0, 0.5f}, {200, 0}, {120, 60});
  window._totalStarsCount = &Label(starsRect, "Label", 38, engine::TextAnchor::MiddleLeft);
  RectTransform& toggleRect = Anchored(header, "FirstUncompleted", {1, 0.5f}, {-20, 0}, {560, 76});
  FlatImage(toggleRect, panel_colors::kTab, true);
  auto& toggle = toggleRect.GetGameObject().AddComponent<engine::Toggle>();
  RectTransform& box = Anchored(toggleRect, "Box", {0, 0.5f}, {16, 0}, {50, 50});
  FlatImage(box, {0.08f, 0.09f, 0.1f, 1});
  RectTransform& mark = Anchored(box, "Check", {0.5f, 0.5f}, {0, 0}, {34, 34});
  FlatImage(mark, {0.35f, 0.85f, 0.35f, 1});
  // This has to sit on the same object as the Toggle, because its Start looks for the toggle
  // there.
  toggleRect.GetGameObject().AddComponent<ToggleEnableImage>()._enableOnOnGo = &mark.GetGameObject();
  RectTransform& captionRect = Anchored(toggleRect, "Caption", {0, 0.5f}, {80, 0}, {460, 70});
  window._firstUncompletedText = &Label(captionRect, "Label", 28, engine::TextAnchor::MiddleLeft);
  window._toggle = &toggle;

  RectTransform& list = Anchored(rect, "List", {0.5f, 1}, {0, -296}, {1040, 1560});
  list.SetPivot({0.5f, 1});
  FlatImage(list, panel_colors::kPanel, true);
  // Clips the rows to the list's rectangle, so scrolled rows don't show over the header.
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Column(list, "Content", {0.5f, 1}, {0, -10}, {1020, 10}, 12);
  ScrollingList(list, content);
  window._contentRoot = &content.GetTransform();
  RectTransform& templates = Anchored(rect, "Templates", {0.5f, 1}, {0, -2000}, {1040, 10});
  window._achievementElementPrototype = &BuildRow(templates);
}

}  // namespace
}  // namespace achievements_layout

// Has to run before the window is first shown. The pictures are registered ahead of the template,
// so their paths are known by the time BuildRow loads them.
void InstallAchievementsWindow(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  for (const char* star : {achievements_layout::kStarOn, achievements_layout::kStarOff, achievements_layout::kStarGlowOn,
                           achievements_layout::kStarGlowOff}) {
    resources.AddPicture(star, 64, 64);
  }
  for (int i = 0; i <= achievements_layout::kStarObjects; ++i) {
    resources.AddPicture(achievements_layout::kStarsCounterPicture + std::to_string(i), 64, 64);
  }
  resources.AddTemplate("UI/AchievementsUI", achievements_layout::BuildWindow);
  WindowTypes::Of(world).Register<AchievementsUI>();
}

}  // namespace cairn::ui
