/*
 * Turns an item into the texts of a hint and works out where on the screen a hint goes.
 * GetHintData passes the definition through ItemData, which picks the stat lines by the
 * definition's type; for a stack it then replaces durability and special properties with the
 * stack's own. Stats that count as zero add no line, so a section with nothing to tell stays empty
 * and its block hides. The placement functions don't depend on the texts: they work in screen
 * coordinates with y growing upwards and set the position of the hint's centre.
 */
#include "client/ui/hints/hints_extensions.h"

#include <cmath>
#include <cstdio>

#include "client/core/game_core.h"
#include "client/ui/definition_texts.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/util/device_utils.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/engine_log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_case.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_abilities_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/items_abilities_module.h"
#include "logic/pets/pet_defs.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/consumables.h"
#include "logic/survival/game_constants_def.h"
#include "logic/survival/stats.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

constexpr engine::Color kMainDataColor = RaftColors::White;
constexpr engine::Color kOptionalDataColor = RaftColors::Chardonnay;

// A single-precision value as the game writes it: seven significant digits, so 0.15 x 100
// reads 15 rather than its float neighbour.
std::string FloatText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

// Only positive values need a sign added, as negative ones bring their own: 5 gives +5, -2.5 stays
// -2.5 and 0 stays 0.
std::string SignedFloat(float value) { return (value > 0.0f ? "+" : "") + FloatText(value); }

// The definitions are dereferenced untested, so they must be loaded before any hint is built.
const IDefinitions& Defs(engine::World& world) { return *GameCore::Instance(world)->GetDefinitions(); }

std::string Loc(engine::World& world, std::string_view key) { return GameLocalization::Of(world).TryLocalize(key); }

// The break goes before each line but the first, so there is no trailing empty line to make the
// block taller, and a text without lines stays empty, which hides its block.
void AddLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

std::string DurabilityLine(engine::World& world, int durability) {
  // An empty text hides the durability block, so an item with 0 shows no line at all.
  if (durability == 0) return {};
  return FormatComposite("{0} {1}", {FormatArg(durability), FormatArg(Loc(world, "max_durability_key"))});
}

// The hint of a definition before the stack's own durability and properties.
HintData ItemData(engine::World& world, const LocalizableBaseItemDef& item, engine::Vector2 position, float bgAlpha) {
  GameLocalization& texts = GameLocalization::Of(world);
  const IDefinitions& definitions = Defs(world);
  HintData data;
  data.TitleText = engine::ToUpperText(texts.TryLocalize(item.GetNameKey()));
  data.DescriptionText = texts.TryLocalize(item.GetDescriptionKey());
  data.Position = position;
  data.BGAlpha = bgAlpha;
  // The first matching type wins, so a definition gets the stat lines of one branch only.
  if (const auto* armor = dynamic_cast<const ArmorDef*>(&item)) {
    data.MainDataText = HintsExtensions::GetMainData(world, *armor);
    data.OptionalDataText = HintsExtensions::GetOptionalData(world, *armor);
    data.DurabilityText = DurabilityLine(world, armor->Durability);
  } else if (const auto* weapon = dynamic_cast<const Weapon*>(&item)) {
    data.MainDataText = HintsExtensions::GetMainData(world, *weapon);
    data.OptionalDataText = HintsExtensions::GetOptionalData(world, *weapon);
    data.DurabilityText = DurabilityLine(world, weapon->Durability);
  } else if (const auto* consumables = dynamic_cast<const Consumables*>(&item)) {
    data.MainDataText = HintsExtensions::GetMainData(world, definitions, *consumables);
  } else {
    // Definitions of no type handled above take their description through Localize, which replaces
    // the TryLocalize text set earlier.
    data.DescriptionText = texts.Localize(item.GetDescriptionKey());
  }
  // Tested apart from the chain above, so armour or a weapon can have stat lines and ability rows
  // together. A definition alone doesn't tell which abilities an item has, so each possible one
  // gets the same unknown row: a count of 3 gives three equal rows.
  if (const auto* withAbilities = dynamic_cast<const IItemWithSpecialAbilities*>(&item)) {
    const int count = MemberOf<ItemsAbilitiesModuleCmd>(GameCore::Instance(world)->SharedLogicCommands())
                          ->GetPossibleAbilitiesCount(*withAbilities);
    for (int i = 0; i < count; ++i) {
      data.SpecialPropertiesData.emplace_back(texts.TryLocalize(HintsExtensions::UNKNOWN_PROPERTY_DESCR_KEY),
                                              GameItemExtensions::TryLoadIcon(world, GameItemExtensions::UNKNOWN_PROPERTY_ICON));
    }
  }
  const std::string rarityId = HintsExtensions::GetRarityId(definitions, item);
  const RarityConfig* rarity = nullptr;
  // An empty id or one without a RarityConfig leaves the rarity text empty, and the block hides.
  if (!rarityId.empty() && definitions.TryGetValue(rarityId, rarity)) {
    data.RarityText = GameItemExtensions::ColorizeForRichText(texts.TryLocalize(rarity->LocalizationKey), rarity->TextColor);
  }
  return data;
}

}  // namespace

HintData HintsExtensions::GetHintData(engine::World& world, const LocalizableBaseItemDef& item,
                                      engine::Vector2 position, float bgAlpha) {
  return ItemData(world, item, position, bgAlpha);
}

HintData HintsExtensions::GetHintData(engine::World& world, const GameItemsStack& itemsStack,
                                      engine::Vector2 position, float bgAlpha) {
  const GameItemDef* item = itemsStack.Item();
  // A stack without an item gives a HintData whose texts are all empty.
  if (item == nullptr) return {};
  HintData data = ItemData(world, *item, position, bgAlpha);
  // Both fields are overwritten even when the new value is empty: the definition's maximum gives
  // way to the current and full durability, and the unknown ability rows give way to the
  // properties this stack really has.
  data.DurabilityText = GetActualDurability(world, itemsStack);
  data.SpecialPropertiesData = GameItemExtensions::GetSpecialProperties(world, Defs(world), itemsStack.ItemProperties);
  return data;
}

std::string HintsExtensions::GetMainData(engine::World& world, const ArmorDef& armor) {
  std::string text;
  // The order of this table is the order of the lines in the hint. Only 0 is left out, so a
  // negative value still gets its line.
  const std::pair<int, const char*> values[] = {{armor.PhysArm, "PhysArm_key"},         {armor.ElemArm, "ElemArm_key"},
                                                {armor.PierceArm, "PierceArm_key"},     {armor.PoisonArm, "PoisonArm_key"},
                                                {armor.BleedingArm, "BleedingArm_key"}, {armor.GearScore, "GearScore_key"}};
  for (const auto& [value, key] : values) {
    if (value != 0) AddLine(text, ColorizeForMainData(value) + " " + Loc(world, key));
  }
  return text;
}

std::string HintsExtensions::GetOptionalData(engine::World& world, const ArmorDef& armor) {
  std::string text;
  const std::pair<Stats, const char*> stats[] = {{Stats::Accuracy, "Accuracy_key"}, {Stats::Evasion, "Evasion_key"}};
  for (const auto& [stat, key] : stats) {
    // The armour may have no entry for a stat at all, which Find reports as null; that and a bonus
    // of 0 both add no line.
    const float* bonus = armor.StatBuffsAbs.Find(stat);
    if (bonus == nullptr || *bonus == 0.0f) continue;
    // Cut to a whole number as the bonus is shown, so a fractional bonus reads 0.
    AddLine(text, ColorizeForOptionalData(UIExtensions::GetWithSign(static_cast<int>(*bonus))) + " " + Loc(world, key));
  }
  return text;
}

std::string HintsExtensions::GetMainData(engine::World& world, const Weapon& weapon) {
  std::string text;
  const std::pair<float, const char*> damages[] = {{weapon.PhysD, "damage_key"},
                                                   {weapon.ElemD, "elem_damage_key"},
                                                   {weapon.PierceD, "pierce_damage_key"},
                                                   {weapon.PoisonD, "poison_damage_key"},
                                                   {weapon.BleedingD, "bleeding_damage_key"}};
  for (const auto& [value, key] : damages) {
    // The size is compared without its sign, so -3 is shown while 0.05 is dropped as too small to
    // matter.
    if (std::fabs(value) >= 0.1f) AddLine(text, ColorizeForMainData(value) + " " + Loc(world, key));
  }
  if (std::fabs(weapon.ApS) >= 0.1f) {
    // Always one decimal, so 2 reads 2.0; the other weapon numbers drop trailing zeros.
    AddLine(text, ColorizeForMainData(FormatArg(weapon.ApS).Format("F1")) + " " + Loc(world, "ats_key"));
  }
  if (weapon.CritChance != 0.0f) {
    AddLine(text, ColorizeForMainData(weapon.CritChance) + " " + Loc(world, "stat_criticalChance_key"));
    // The multiplier is nested here because it means nothing without a chance to crit: with a
    // chance of 0 it isn't shown, whatever its value.
    if (weapon.CritMult != 0.0f) {
      AddLine(text, ColorizeForMainData(weapon.CritMult) + " " + Loc(world, "critical_dmg_multiplier_key"));
    }
  }
  if (weapon.GearScore != 0) AddLine(text, ColorizeForMainData(weapon.GearScore) + " " + Loc(world, "GearScore_key"));
  return text;
}

std::string HintsExtensions::GetOptionalData(engine::World& world, const Weapon& weapon) {
  std::string text;
  struct Penetration {
    int Abs;
    float Pct;
    const char* AbsKey;
    const char* PctKey;
  };
  const Penetration values[] = {
      {weapon.PhysPabs, weapon.PhysPpct, "weapon_PhysPabs_key", "weapon_PhysPpct_key"},
      {weapon.ElemPabs, weapon.ElemPpct, "weapon_ElemPabs_key", "weapon_ElemPpct_key"},
      {weapon.PiercePabs, weapon.PiercePpct, "weapon_PiercePabs_key", "weapon_PiercePpct_key"},
      {weapon.PoisonPabs, weapon.PoisonPpct, "weapon_PoisonPabs_key", "weapon_PoisonPpct_key"},
      {weapon.BleedingPabs, weapon.BleedingPpct, "weapon_BleedingPabs_key", "weapon_BleedingPpct_key"}};
  // The absolute and the percent part are tested separately, so one damage type can add two lines,
  // one or none.
  for (const Penetration& p : values) {
    if (p.Abs != 0) AddLine(text, ColorizeForOptionalData(p.Abs) + " " + Loc(world, p.AbsKey));
    if (std::fabs(p.Pct) > 0.1f) {
      // The value is stored as a fraction, so 0.25 reads 25%.
      AddLine(text, ColorizeForOptionalData(FloatText(p.Pct * 100.0f) + "%") + " " + Loc(world, p.PctKey));
    }
  }
  return text;
}

std::string HintsExtensions::GetMainData(engine::World& world, const IDefinitions& definitions,
                                         const Consumables& consumables) {
  std::string text;
  struct Restored {
    Stats Stat;
    int TickValue;
    int Ticks;
  };
  const Restored restored[] = {{Stats::Health, consumables.HealthTickValue, consumables.HealthTicks},
                               {Stats::Stamina, consumables.StaminaTickValue, consumables.StaminaTicks},
                               {Stats::Thirst, consumables.ThirstTickValue, consumables.ThirstTicks},
                               {Stats::Hunger, consumables.HungerTickValue, consumables.HungerTicks}};
  for (const Restored& r : restored) {
    // The product is 0 when either factor is, so a stat needs both a value and at least one tick
    // to get a line.
    if (r.TickValue * r.Ticks == 0) continue;
    AddLine(text, GetStatTickData(world, r.TickValue, r.Ticks, StatViewHelper::LocalizeLower(world, r.Stat)));
  }
  for (const std::string& buffId : consumables.Buffs) {
    Stats stat = Stats::None;
    // The call also fills in stat, which names the buff's line below; a null result means this
    // buff isn't shown.
    const PermanentBuff* buff = StatViewHelper::ShownPermanentBuff(world, definitions, buffId, stat);
    if (buff == nullptr) continue;
    // Percent buffs are stored as fractions and the others as plain amounts: 0.2 reads +20% for a
    // percent buff, while 5 reads +5 for any other.
    const bool percent = buff->ImpactType == ImpactType::Pct;
    const std::string value = percent ? SignedFloat(buff->ImpactValue * 100.0f) + "%" : SignedFloat(buff->ImpactValue);
    // Divided by 1000 to get the seconds the text speaks of, and cut to a whole number: 1500 reads
    // 1.
    const std::string duration = GameLocalization::Of(world).LocalizeFormat(
        "for_n_seconds_key", {FormatArg(ColorizeForMainData(static_cast<int>(buff->Duration / 1000)))});
    AddLine(text, FormatComposite("{0} {1} {2}", {FormatArg(ColorizeForMainData(value)),
                                                  FormatArg(StatViewHelper::LocalizeLower(world, stat)), FormatArg(duration)}));
  }
  return text;
}

std::string HintsExtensions::GetStatTickData(engine::World& world, int tickValue, int ticks,
                                             const std::string& statName) {
  const std::string value = ColorizeForMainData(UIExtensions::GetWithSign(tickValue)) + " " + statName;
  // A single tick restores at once, so the value and the stat's name are enough. With more, the
  // value shown is that of one tick and not the total: a value of 5 over 10 ticks names 5 per
  // second for 10 seconds.
  if (ticks < 2) return value;
  return value + " " + Loc(world, "per_second_stat_recovery_key") + " " + ColorizeForMainData(ticks) + " " +
         Loc(world, "sec_key");
}

std::string HintsExtensions::GetActualDurability(engine::World& world, const GameItemsStack& itemsStack) {
  // The cast gives null both for a missing item and for one without durability, so either yields
  // an empty text and a hidden block.
  const auto* durable = dynamic_cast<const IDurabityble*>(itemsStack.Item());
  if (durable == nullptr) return {};
  // The stack's current durability comes first and the definition's full value second, as in
  // 37/120.
  return FormatComposite("{0}/{1}", {FormatArg(itemsStack.Durability()), FormatArg(durable->GetDurability())}) + " " +
         Loc(world, "durability_key");
}

std::string HintsExtensions::GetRarityId(const IDefinitions& definitions, const LocalizableBaseItemDef& item) {
  // An item's own rarity id takes precedence. A pet has only a rarity type, which is looked up in
  // the settings, where the first match wins; with no match the empty id means no rarity line.
  if (const auto* withRarity = dynamic_cast<const IWithRarityItem*>(&item)) return withRarity->GetRarityId();
  if (const auto* pet = dynamic_cast<const IWithPetRarity*>(&item)) {
    for (const PetsRaritySettings* settings : AllOrNone<PetsRaritySettings>(definitions)) {
      if (settings->RarityType == pet->PetRarity()) return settings->RarityId;
    }
  }
  return {};
}

std::string HintsExtensions::ColorizeForMainData(const std::string& value) {
  return UIExtensions::Colorize(value, kMainDataColor);
}
// Goes through FloatText, so 1.5 reads 1.5 without padding zeros.
std::string HintsExtensions::ColorizeForMainData(float value) { return ColorizeForMainData(FloatText(value)); }
std::string HintsExtensions::ColorizeForOptionalData(const std::string& value) {
  return UIExtensions::Colorize(value, kOptionalDataColor);
}

float HintsExtensions::SizeDeltaPosY(engine::World& world) {
  // The gap kept between the point and the hint, a tenth of the screen's height: 108 on a screen
  // 1080 high. It is computed on each call and so follows a change of resolution.
  return static_cast<float>(world.App().Screen().Height()) / 10.0f;
}

HintsExtensions::ShowVariant HintsExtensions::GetShowVariant(engine::World& world, engine::Vector2 position,
                                                             engine::Vector2 size) {
  const auto& screen = world.App().Screen();
  // Above the point is preferred as long as the hint and the gap fit: with a height of 300 on a
  // screen 1080 high, that holds up to y = 672 (1080 - 300 - 108).
  if (position.y + size.y + SizeDeltaPosY(world) <= static_cast<float>(screen.Height())) return ShowVariant::Top;
  // Beside the point the hint goes towards the wider half of the screen; a point exactly in the
  // middle goes right.
  return position.x > static_cast<float>(screen.Width()) / 2.0f ? ShowVariant::Left : ShowVariant::Right;
}

HintsExtensions::ShowVariant HintsExtensions::GetShowVariantForLarge(engine::World& world, engine::Vector2 position,
                                                                     engine::Vector2 size) {
  // The sides are tested before the height, so a hint that would cross an edge when centred on the
  // point moves away from that edge even if it fits above. At x = 100 a width of 620 would reach
  // -210, so it goes right.
  if (position.x - size.x / 2.0f < 0.0f) return ShowVariant::Right;
  if (position.x + size.x / 2.0f > static_cast<float>(world.App().Screen().Width())) return ShowVariant::Left;
  return GetShowVariant(world, position, size);
}

namespace {
// The centre's x that keeps a width w within the screen.
float KeptInside(float x, float w, float screenWidth) {
  // With a width of 620 on a screen 1920 wide, x = 100 becomes 310, x = 1800 becomes 1610 and x =
  // 900 stays. Both edges can be kept only while w is no wider than the screen.
  if (x - w / 2.0f < 0.0f) return w / 2.0f;
  if (x + w / 2.0f > screenWidth) return screenWidth - w / 2.0f;
  return x;
}
}  // namespace

void HintsExtensions::SetupScreenPositionBySize(engine::World& world, engine::Transform& transform,
                                                engine::Vector2 position, engine::Vector2 size, float scaleFactor) {
  // The size comes in canvas units and is scaled to pixels here; the position and the gap are in
  // pixels already and must not be scaled.
  const float w = size.x * scaleFactor;
  const float h = size.y * scaleFactor;
  const float gap = SizeDeltaPosY(world);
  const float screenW = static_cast<float>(world.App().Screen().Width());
  const float screenH = static_cast<float>(world.App().Screen().Height());
  engine::Vector2 centre;
  if (position.y + h + gap <= screenH) {
    // Puts the hint's bottom edge one gap above the point. For y = 200, h = 300 and a gap of 108
    // the centre is at 458, so the hint spans 308 to 608.
    centre = {KeptInside(position.x, w, screenW), position.y + h / 2.0f + gap};
  } else {
    // Half the width plus the gap leaves one gap between the point and the hint's nearer edge: on
    // a screen 1920 wide and 1080 high, x = 1500 with w = 620 gives a centre of 1082 and a right
    // edge at 1392.
    centre.x = position.x > screenW / 2.0f ? position.x - (w / 2.0f + gap) : position.x + (w / 2.0f + gap);
    // The hint's top edge lies on the screen's top edge, since there is no room for it above the
    // point.
    centre.y = screenH - h / 2.0f;
  }
  UIExtensions::SetWorldPosition(transform, {centre.x, centre.y, 0.0f});
}

HintsExtensions::ShowVariant HintsExtensions::SetupScreenPositionBySizeForLarge(
    engine::World& world, engine::Transform& transform, engine::Vector2 position, engine::Vector2 size,
    float scaleFactor, float otherSize) {
  const ShowVariant variant = GetShowVariantForLarge(world, position, size);
  // Starting from the point matters for the side variants, which move only x and so stay level
  // with it.
  engine::Vector2 centre = position;
  if (variant == ShowVariant::Top) {
    centre = {KeptInside(position.x, size.x * scaleFactor, static_cast<float>(world.App().Screen().Width())),
              position.y + size.y / 2.0f + SizeDeltaPosY(world)};
  } else {
    // otherSize pushes the hint further out, past whatever else takes up room at the point. A
    // width of 400, an otherSize of 50 and a factor of 1.5 give a shift of 375.
    const float shift = (size.x / 2.0f + otherSize) * scaleFactor;
    centre.x += variant == ShowVariant::Left ? -shift : shift;
  }
  UIExtensions::SetWorldPosition(transform, {centre.x, centre.y, 0.0f});
  // Returned so that the caller knows which side was chosen.
  return variant;
}

engine::Vector2 HintsExtensions::GetClampedScreenPosition(engine::World& world, engine::Vector2 point,
                                                          engine::Vector2 offset) {
  const float screenW = static_cast<float>(world.App().Screen().Width());
  const float screenH = static_cast<float>(world.App().Screen().Height());
  // Only a coordinate that is off the screen moves, and it lands offset inside the edge it
  // crossed. With an offset of 40, x = -5 becomes 40, while x = 10 stays although it is nearer the
  // edge than 40.
  if (point.x < 0.0f) point.x = offset.x;
  else if (point.x > screenW) point.x = screenW - offset.x;
  if (point.y < 0.0f) point.y = offset.y;
  else if (point.y > screenH) point.y = screenH - offset.y;
  return point;
}

bool HintsExtensions::IsPositionOnScreen(engine::World& world, engine::Vector2 point) {
  return IsPositionOnScreenByX(world, point.x) && IsPositionOnScreenByY(world, point.y);
}
bool HintsExtensions::IsPositionOnScreenByX(engine::World& world, float x) {
  // Both edges count as on the screen, here and for y, which agrees with GetClampedScreenPosition
  // leaving such points alone.
  return x >= 0.0f && x <= static_cast<float>(world.App().Screen().Width());
}
bool HintsExtensions::IsPositionOnScreenByY(engine::World& world, float y) {
  return y >= 0.0f && y <= static_cast<float>(world.App().Screen().Height());
}

float HintsExtensions::GetScreenDiameter(engine::World& world, const engine::Transform& target, float worldDiameter) {
  engine::Camera* camera = engine::Camera::Main(world);
  if (camera == nullptr) return 0.0f;
  const engine::Vector3 a = camera->GetTransform().Position();
  const engine::Vector3 b = target.Position();
  const float distance = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  // Either value would make the division below meaningless, so the diameter is reported as 0, as
  // it is without a camera.
  if (distance <= 0.0f || camera->FieldOfView() <= 0.0f) return 0.0f;
  // Diameter over distance approximates the angle the target fills; in degrees, its share of the
  // field of view is its share of the screen's height. A diameter of 1 at distance 10, with 60
  // degrees and a height of 1080, gives about 103 pixels.
  return worldDiameter * 57.29578f * static_cast<float>(world.App().Screen().Height()) /
         (distance * camera->FieldOfView());
}

engine::Vector2 HintsExtensions::GetScreenPosition(engine::World& world, const engine::Transform& transform,
                                                   float size) {
  engine::Camera* camera = engine::Camera::Main(world);
  // Without a main camera the world position is used as if it were a screen position. The result
  // is then raised by half of size, from the target's centre to its upper edge.
  const engine::Vector3 p = camera == nullptr ? transform.Position() : camera->WorldToScreenPoint(transform.Position());
  return {p.x, p.y + size / 2.0f};
}

bool HintsExtensions::IsTargetOnScreen(engine::World& world, const engine::Transform& target) {
  engine::Camera* camera = engine::Camera::Main(world);
  // Without a main camera no target counts as visible.
  if (camera == nullptr) return false;
  const engine::Vector3 p = camera->WorldToViewportPoint(target.Position());
  return p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f;
}

float HintsExtensions::GetMaxYSize(const std::vector<const engine::RectTransform*>& blocks) {
  // Starting from 0 means that an empty list, or one holding only nulls, gives 0.
  float largest = 0.0f;
  for (const engine::RectTransform* block : blocks) {
    if (block != nullptr && block->Size().y > largest) largest = block->Size().y;
  }
  return largest;
}

engine::Vector2 HintsExtensions::GetSizeDelta(const engine::RectTransform& rectTransform,
                                              const std::vector<const engine::RectTransform*>& blocks) {
  // The width is the rect's own and the height that of the tallest block, not their sum: blocks 80
  // and 120 high give 120.
  return {rectTransform.Size().x, GetMaxYSize(blocks)};
}

}  // namespace cairn::ui
