/*
 * Draws the achievements from the logic module's data and sends claims back to it. The window
 * redraws in full whenever it is enabled, the toggle flips or an achievements update arrives; only
 * the update asks for animation. Each redraw pairs definitions with their state, orders the pairs
 * and hands them to the rows by index, cloning further rows from the prototype when there are too
 * few. A claim click changes nothing on screen by itself: it calls the module's command, and the
 * redraw follows from the update event. Each row remembers the claimed count it last drew, which
 * decides whether its rewards and progress bar animate.
 */
#include "client/ui/quests/achievements_ui.h"

#include <algorithm>
#include <string>

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/progression/achievement_defs.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/achievement_trackers.h"

namespace cairn::ui {

// ---- a row ----

void AchievementElement::Setup(const Pair& element, bool withAnim) {
  const auto& [def, wrapper] = element;
  // An incomplete pair leaves the row exactly as it was last drawn.
  if (def == nullptr || wrapper == nullptr) return;
  engine::World& world = GetWorld();
  // A hidden achievement without progress switches its row off and stops before the remembered
  // count is touched.
  if (def->IsHidden && !wrapper->AnyProgress()) {
    GetGameObject().SetActive(false);
    return;
  }
  GetGameObject().SetActive(true);
  _shown = def;
  GameLocalization& texts = GameLocalization::Of(world);
  if (engine::Text* title = _title.Get()) title->SetText(texts.Localize(def->GetTitleTextKey()));
  const auto [stageIndex, tracker] = wrapper->GetCurrStageData();
  if (tracker == nullptr) return;
  const AchievementsTaskDef& stage = tracker->Def();
  const AchievementStageData& data = tracker->StageData();
  if (engine::RichText* desc = _desc.Get()) {
    // With a counter of 3 and a count of 10, the pattern gives the description followed by 3/10,
    // the 10 in grey. The color tag is why this text is a RichText.
    desc->SetText(texts.Format(stage.Id + "_desc", "{0} {1}/<color=#B2B2B2>{2}</color>",
                               {FormatArg(texts.Localize(stage.Id + "_desc")), FormatArg(data.Counter), FormatArg(stage.Count)}));
  }
  const int claimed = wrapper->GetRewardTakenCount();
  // The old count must be read before it is overwritten on the next line, as the animation checks
  // further down compare against it.
  const int previous = _lastCompletedCount;
  _lastCompletedCount = claimed;
  // A negative count is raised to 0. The check for an empty list comes first because size() - 1
  // would wrap around on one.
  if (engine::Image* counter = _starsCounterImage.Get(); counter != nullptr && !_starsCountersImages.empty()) {
    // A count past the authored pictures keeps the last one.
    counter->SetSprite(_starsCountersImages[std::min<std::size_t>(static_cast<std::size_t>(std::max(claimed, 0)),
                                                                  _starsCountersImages.size() - 1)]);
  }
  engine::Tweens& tweens = engine::Tweens::Of(world);
  const int starCount = static_cast<int>(_stars.size());
  const int stages = wrapper->TotalStages();
  // Walks from the last star to the first. The index picks the object, while j counts the stages
  // from the right and decides whether the star is shown at all.
  for (int index = starCount - 1, j = 1; index >= 0; --index, ++j) {
    engine::Image* star = _stars[static_cast<std::size_t>(index)].Get();
    if (star == nullptr) continue;
    // The color tween runs on the image and the scale tween on its transform, so both targets are
    // cleared before a new state is set.
    tweens.Kill(star);
    tweens.Kill(&star->GetTransform());
    const bool glow = index == starCount - 1;
    const auto& filledSprite = glow ? _completedStageImageGlow : _completedStageImage;
    const auto& emptySprite = glow ? _unCompletedStageImageGlow : _unCompletedStageImage;
    // With 5 stars, 3 stages and 1 claimed the limit is 5 - 3 + 1 = 3. Indices 0 to 2 count as
    // filled, but only 2, 3 and 4 are shown, so the player sees one filled star and two empty
    // ones.
    const bool filled = index < starCount - stages + claimed;
    // The sprite on the star is the only record of its earlier state, so it has to be compared
    // before SetSprite replaces it.
    const bool wasFilled = star->GetSprite() == filledSprite;
    star->SetSprite(filled ? filledSprite : emptySprite);
    if (filled && withAnim && !wasFilled) {
      // The star's present color is kept as the tween's goal; the star then starts transparent and
      // at twice its size, and settles within _animTime.
      const engine::Color color = star->GetColor();
      star->GetTransform().SetLocalScale(_startScaleAnim);
      star->SetColor({color.r, color.g, color.b, 0.0f});
      tweens.Scale(star->GetTransform(), 1.0f, _animTime).SetEase(_ease);
      tweens.ColorTo(*star, color, _animTime).SetEase(_ease);
    }
    star->GetGameObject().SetActive(j <= stages);
  }
  RewardElementBlock* block = _rewardElementBlock.Get();
  if (block != nullptr) {
    if (engine::Text* top = block->_topText.Get()) {
      top->SetText(texts.Localize(data.RewardClaimed ? "achievementsRewardReceived_key" : "achievementsReward_key"));
    }
    const bool canClaim = tracker->CanGetReward();
    if (engine::Image* bg = block->_canReceiveBg.Get()) bg->SetEnabled(canClaim);
    if (engine::Button* claim = block->_receiveRewardButton.Get()) {
      claim->GetGameObject().SetActive(canClaim);
      // Setup runs again on the same row at every redraw. Without this, listeners would pile up
      // and one click would send several claims, some for earlier stages.
      claim->OnClick().RemoveAllListeners();
      if (canClaim) {
        const std::string id = def->Id;
        // A copy: a structured binding cannot be captured by every compiler we build with.
        const auto claimed = stageIndex;
        // The lambda holds its own copies of the id and the stage, so it doesn't depend on this
        // call's locals. The facade is looked up at the click, not at the draw.
        claim->OnClick().AddListener([&world, id, claimed] {
          if (Commands* cmd = hud::Facade(world)) MemberOf<AchievementModuleCmd>(*cmd).GetReward(id, claimed);
        });
      }
    }
    const std::size_t rewards = stage.Rewards.size();
    // The cells take their places while the layout is on, then keep them while they fly in.
    engine::HorizontalLayoutGroup* layout = block->GetComponentInChildren<engine::HorizontalLayoutGroup>(true);
    if (layout != nullptr) layout->SetEnabled(true);
    for (std::size_t j = 0; j < block->_rewardElements.size(); ++j) {
      loot_box::RewardElement* cell = block->_rewardElements[j].Get();
      if (cell == nullptr) continue;
      tweens.Kill(&cell->GetTransform());
      if (auto* cellRect = cell->GetComponent<engine::RectTransform>()) tweens.Kill(cellRect);
      // Cells beyond the stage's rewards go off before the layout is rebuilt, so that they take no
      // place in the row.
      cell->GetGameObject().SetActive(j < rewards);
    }
    if (layout != nullptr) {
      if (auto* layoutRect = layout->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*layoutRect);
      layout->SetEnabled(false);
    }
    // Needs both an animated redraw and a changed count, so opening the window or flipping the
    // toggle never sends the cells flying.
    const bool animate = claimed != previous && withAnim;
    const IDefinitions* definitions = hud::Definitions(world);
    std::size_t j = 0;
    for (const auto& [itemId, count] : stage.Rewards) {
      // Rewards beyond the available cells are not drawn.
      if (j >= block->_rewardElements.size()) break;
      loot_box::RewardElement* cell = block->_rewardElements[j++].Get();
      if (cell == nullptr) continue;
      const GameItemDef* item = nullptr;
      // The cell index has already moved on here, so an unknown item leaves its own cell hidden
      // and the next reward goes into the next cell.
      if (definitions == nullptr || !definitions->TryGetValue<GameItemDef>(std::string_view(itemId), item) || item == nullptr) {
        world.Log().LogError("the achievement stage " + stage.Id + " rewards " + itemId + ", which is no item: its cell is hidden");
        cell->GetGameObject().SetActive(false);
        continue;
      }
      cell->GetGameObject().SetActive(true);
      cell->Setup(*item, count, 1.0f);
      if (animate && _getRewardButton) {
        cell->PlayAnim(_getRewardButton->GetTransform().Position().y, _startScaleAnim, _animTime, _ease);
      }
    }
  }
  if (engine::Image* fill = _progressImage.Get()) {
    // A counter of 5 out of 20 fills 0.25 of the bar. A stage with a count of 0 shows a full bar,
    // which also avoids the division.
    const float ratio = stage.Count > 0 ? static_cast<float>(data.Counter) / static_cast<float>(stage.Count) : 1.0f;
    tweens.Kill(fill);
    if (claimed != previous && withAnim) {
      tweens.FillAmount(*fill, ratio, _animTime).SetEase(_ease);
    } else {
      fill->SetFillAmount(ratio);
    }
  }
  const bool completed = wrapper->IsCompleted();
  // An uncompleted row skips this on an animated redraw, since it would overwrite the zero alpha
  // from which its newly filled stars fade in.
  if (!withAnim || completed) SetAlphaToAllGraphics(completed ? 0.5f : 1.0f);
}

void AchievementElement::SetAlphaToAllGraphics(float alpha) {
  for (engine::Graphic* graphic : GetComponentsInChildren<engine::Graphic>()) UIExtensions::ChangeAlpha(*graphic, alpha);
}

// ---- the toggle's mark ----

void ToggleEnableImage::Start() {
  auto* toggle = GetComponent<engine::Toggle>();
  if (toggle == nullptr) return;
  auto follow = [this](bool on) {
    if (engine::GameObject* shown = _enableOnOnGo.Get()) shown->SetActive(on);
  };
  // The listener hears only later changes, so the starting state is applied once by hand.
  follow(toggle->IsOn());
  toggle->OnValueChanged().AddListener(follow);
}

// ---- the window ----

AchievementsUI::AchievementsUI(const AchievementsUI& original)
    : UiWindow(original),
      _group(original._group),
      _contentRoot(original._contentRoot),
      _achievementElementPrototype(original._achievementElementPrototype),
      _totalStarsCount(original._totalStarsCount),
      _firstUncompletedText(original._firstUncompletedText),
      _toggle(original._toggle) {}

// A window without a toggle counts as switched off and keeps the module's order.
bool AchievementsUI::ToggleOn() const { return _toggle && _toggle->IsOn(); }

void AchievementsUI::Awake() {
  if (ToggleGroupQuest* bar = _group.Get()) bar->Setup();
  // Flipping the toggle can put another achievement into a row, so this redraw goes without
  // animation.
  if (engine::Toggle* toggle = _toggle.Get()) toggle->OnValueChanged().AddListener([this](bool on) { UpdateView(on, false); });
}

// The full redraw catches up with whatever changed while the window was disabled and unsubscribed.
// OnDisable undoes the subscription made here.
void AchievementsUI::OnEnable() {
  if (ToggleGroupQuest* bar = _group.Get()) bar->Setup();
  UpdateView(ToggleOn(), false);
  hud::Follow<&AchievementsUI::OnAchievementsUpdate>(*this, true);
}

void AchievementsUI::OnDisable() { hud::Follow<&AchievementsUI::OnAchievementsUpdate>(*this, false); }

void AchievementsUI::Start() {
  // A normalized position of 1 is the top of the list.
  if (auto* scroll = GetComponentInChildren<engine::ScrollRect>()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void AchievementsUI::OnAchievementsUpdate(const AchievementsUpdateEvent&) { UpdateView(ToggleOn(), true); }

void AchievementsUI::UpdateView(bool firstUncompleted, bool withAnim) {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* definitions = hud::Definitions(world);
  // Without the facade or the definitions, the rows and the header keep what they last showed.
  if (cmd == nullptr || definitions == nullptr) return;
  std::vector<AchievementElement::Pair> pairs;
  for (const auto& [id, wrapper] : MemberOf<AchievementModuleCmd>(*cmd)->GetData()) {
    const AchievementsDef* def = nullptr;
    // An entry without state or without a definition gets no row and doesn't enter the header's
    // totals either.
    if (wrapper && definitions->TryGetValue<AchievementsDef>(std::string_view(id), def) && def != nullptr) {
      pairs.emplace_back(def, wrapper.get());
    }
  }
  if (firstUncompleted) {
    // Claimable achievements rank 0, other uncompleted ones 1, completed ones 2. The sort is
    // stable, so ranks 2, 1, 0, 1 come out as the third, second, fourth and first entry, and the
    // module's order holds within a rank.
    auto rank = [](const AchievementElement::Pair& pair) {
      int stage = -1;
      if (pair.second->IsCompleted()) return 2;
      return pair.second->CanGetAnyReward(stage) ? 0 : 1;
    };
    std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Rows are added only when the list is short of them; existing ones are reused, whichever
    // achievement they showed before.
    while (_views.size() < i + 1 && _achievementElementPrototype) {
      _views.emplace_back(world.Instantiate(*_achievementElementPrototype, _contentRoot.Get()));
    }
    if (i < _views.size() && _views[i]) _views[i]->Setup(pairs[i], withAnim);
  }
  int stars = 0;
  int notCompleted = 0;
  for (const auto& pair : pairs) {
    stars += pair.second->GetRewardTakenCount();
    if (!pair.second->IsCompleted()) ++notCompleted;
  }
  if (engine::Text* total = _totalStarsCount.Get()) total->SetText(std::to_string(stars));
  if (engine::Text* caption = _firstUncompletedText.Get()) {
    GameLocalization& texts = GameLocalization::Of(world);
    // With 7 of 12 achievements uncompleted, the pattern adds (7/12) after the caption.
    caption->SetText(texts.Localize("achievementsNotCompletedFirstFilter_key") +
                     texts.Format("achievementsNotCompletedFirstFilter_key", " ({0}/{1})",
                                  {FormatArg(notCompleted), FormatArg(static_cast<int>(pairs.size()))}));
  }
}


}  // namespace cairn::ui
