/*
 * Builds the enemy panels in code: two stats panels and the damage panel, under one parent in the
 * HUD's place for them. That parent stays inactive while the builders add rectangles, graphics and
 * effect rows, then hand these parts to the shower components as references. Activating it at the
 * end lets the components wake with their references set. From then on the showers change what the
 * panels show.
 */
#include "client/ui/hud/enemy_target_panels.h"

#include <string>

#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/hud/target_effects_row.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui::hud {

namespace {

constexpr engine::Color kPanelBack{0.08f, 0.09f, 0.11f, 0.85f};
constexpr engine::Color kBarBack{0.16f, 0.16f, 0.18f, 1.0f};
constexpr engine::Color kTrailing{0.96f, 0.9f, 0.8f, 1.0f};
constexpr engine::Color kBossFrame{0.55f, 0.12f, 0.5f, 0.9f};
constexpr engine::Color kStatsHealth{0.86f, 0.2f, 0.18f, 1.0f};
constexpr engine::Color kStatsHeal{0.55f, 0.95f, 0.6f, 1.0f};
constexpr engine::Color kPortraitTint{0.8f, 0.78f, 0.72f, 1.0f};

// Rich text is on because the showers write colour tags into their texts: EnemyPanelName, for one,
// wraps the name in a tag, which would otherwise appear as plain characters.
engine::Text& PanelText(engine::RectTransform& rect, int size, engine::TextAnchor alignment) {
  engine::Text& text = Label(rect, "Text", size, alignment);
  text.SetSupportRichText(true);
  return text;
}

// The Filled type lets a shower draw part of the bar by its fill amount: 0.25 covers a quarter of
// the width. The image is stretched over its parent, so two bars made in the same parent lie
// exactly on one another.
engine::Image& FilledBar(engine::RectTransform& parent, const std::string& name, engine::Color color) {
  engine::Image& image = Stretched(parent, name).GetGameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  image.SetType(engine::Image::Type::Filled);
  image.SetFillMethod(engine::Image::FillMethod::Horizontal);
  image.SetFillOrigin(0);
  return image;
}

// Returns null when addRow is empty or adds no row, and the shower then holds a null row
// reference. The search passes true to take in inactive objects, since the whole tree is still
// inactive while it is built.
ITargetEffectsRow* EffectsPlace(engine::RectTransform& parent, engine::Vector2 anchor, engine::Vector2 at,
                                const EnemyEffectsRowBuilder& addRow) {
  engine::RectTransform& place = Anchored(parent, "Effects", anchor, at, {560, 70});
  if (addRow) addRow(place.GetGameObject());
  return place.GetGameObject().GetComponentInChildren<ITargetEffectsRow>(true);
}

void BuildDamagePanel(engine::GameObject& root, const EnemyEffectsRowBuilder& addRow) {
  engine::RectTransform& rootRect = root.AddComponent<engine::RectTransform>();
  // As wide as the HUD's place for the target panels.
  rootRect.SetSizeDelta({560, 200});
  engine::RectTransform& container = Stretched(rootRect, "Container");
  container.GetGameObject().AddComponent<engine::Image>().SetColor(kPanelBack);
  engine::Text& name = PanelText(Anchored(container, "Name", {0.5f, 1}, {20, -8}, {380, 50}), 34, engine::TextAnchor::MiddleCenter);
  engine::Text& level = PanelText(Anchored(container, "Level", {0, 1}, {10, -10}, {80, 90}), 28, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& bar = Anchored(container, "HealthBar", {0.5f, 1}, {20, -66}, {380, 44});
  bar.GetGameObject().AddComponent<engine::Image>().SetColor(kBarBack);
  // The order of creation is the drawing order: Trailing first, Health over it, the number last.
  // The main bar thus covers the trailing one except for the part just lost.
  engine::Image& trailing = FilledBar(bar, "Trailing", kTrailing);
  engine::Image& health = FilledBar(bar, "Health", kAggressiveHealthColor);
  engine::Text& healthText = PanelText(Stretched(bar, "Value"), 30, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& iconRoot = Anchored(container, "SpecialProperty", {1, 1}, {-8, -10}, {64, 64});
  engine::Image& icon = Stretched(iconRoot, "Icon").GetGameObject().AddComponent<engine::Image>();
  icon.SetRaycastTarget(false);
  // The row hangs from the root and not from Container, so hiding the container alone does not
  // hide it: BotStatusShower switches the row separately.
  ITargetEffectsRow* row = EffectsPlace(rootRect, {0.5f, 0}, {0, 10}, addRow);

  DamageShower& shower = root.AddComponent<DamageShower>();
  shower._container = &container.GetGameObject();
  shower._enemyName = &name;
  shower._enemyLVL = &level;
  shower._enemyHealthText = &healthText;
  shower._enemyHealth = &health;
  shower._backgroundEnemyHealth = &trailing;
  shower._temporaryEffectsUI = row;
  shower._specialPropertiesIcon = &icon;
  // A dead enemy's panel goes once the trailing bar has all but drained: an eased fill only
  // approaches its end.
  shower._damageFillAmountToHide = 0.01f;
  // The driver has to be on the same object as the DamageShower, because that is where it finds
  // it.
  root.AddComponent<BotStatusShower>();
}

void BuildStatsPanel(engine::GameObject& root, bool isBoss, const EnemyEffectsRowBuilder& addRow) {
  engine::RectTransform& rootRect = root.AddComponent<engine::RectTransform>();
  // A boss's panel differs by its frame: both are as wide as the HUD's place for them.
  rootRect.SetSizeDelta({560, 150});
  engine::Image& back = root.AddComponent<engine::Image>();
  back.SetColor(isBoss ? kBossFrame : kPanelBack);
  back.SetRaycastTarget(false);
  engine::RectTransform& portrait = Anchored(rootRect, "Portrait", {0, 0.5f}, {10, 0}, {120, 120});
  engine::Image& icon = portrait.GetGameObject().AddComponent<engine::Image>();
  icon.SetColor(kPortraitTint);
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  engine::Text& name = PanelText(Anchored(rootRect, "Name", {0, 1}, {140, -6}, {300, 44}), 30,
                                 engine::TextAnchor::MiddleLeft);
  engine::Text& level = PanelText(Anchored(rootRect, "Level", {1, 1}, {-10, -6}, {90, 44}), 30, engine::TextAnchor::MiddleRight);
  engine::Text* number = nullptr;
  // LayeredBar sets number to the text it makes for the bar, so this call has to come before
  // _healthText is assigned.
  StatIndicatorNew& bar =
      LayeredBar(rootRect, "HealthBar", {140, -56}, {400, 36}, kStatsHeal, kStatsHealth, number);
  ITargetEffectsRow* row = EffectsPlace(rootRect, {0, 0}, {140, -60}, addRow);

  TargetStatsShower& shower = root.AddComponent<TargetStatsShower>();
  shower._healthIndicator = &bar;
  shower._healthText = number;
  shower._lvlText = &level;
  shower._enemyName = &name;
  shower._tempEffectsUi = row;
  // The kind of enemy the panel shows itself for and its frame colour come from the same argument,
  // so they cannot disagree.
  shower._isBoss = isBoss;
  shower._targetIcon = &icon;
}

}  // namespace

void AddEnemyTargetPanels(engine::GameObject& hudRoot, const EnemyEffectsRowBuilder& addRow) {
  engine::World& world = hudRoot.GetWorld();
  engine::RectTransform& place = Stretched(RequireHudPlace(hudRoot, kHudTargetPanels), "EnemyPanels");
  // Filled while inactive, so the panels wake with their parts set.
  place.GetGameObject().SetActive(false);
  engine::GameObject& boss = world.CreateObject("BossTargetStats", &place.GetTransform());
  engine::GameObject& other = world.CreateObject("TargetStats", &place.GetTransform());
  engine::GameObject& damage = world.CreateObject("EnemyDamagePanel", &place.GetTransform());
  // Each builder adds the RectTransform that the loop below dereferences without a check, so the
  // builders have to run first.
  BuildStatsPanel(boss, true, addRow);
  BuildStatsPanel(other, false, addRow);
  BuildDamagePanel(damage, addRow);
  // The stats panels at the top, the damage panel below them.
  for (engine::GameObject* made : {&boss, &other, &damage}) {
    engine::RectTransform& rect = *made->GetComponent<engine::RectTransform>();
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    // Both stats panels take the same spot, since each shows itself only for its own kind of
    // enemy. They are 150 high, so the damage panel at -170 starts 20 below them.
    rect.SetAnchoredPosition({0, made == &damage ? -170.0f : 0.0f});
  }
  place.GetGameObject().SetActive(true);
}

}  // namespace cairn::ui::hud
