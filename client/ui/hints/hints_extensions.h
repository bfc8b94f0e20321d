#pragma once
// What an item hint says and where hints go on the screen.
//
//   HintData data = HintsExtensions::GetHintData(world, stack, finger, 1.0f);   // weapon, armour, ...
//   HintsExtensions::SetupScreenPositionBySize(world, hint.GetTransform(), finger, size, scale);
//
// Texts: the title is the localised name in upper case; armour, weapons and consumables list
// their main and optional stats one per line (values coloured white for main data, chardonnay
// for optional data), any other item only its name and description. Items with special
// abilities show one unknown row per possible ability, a stack its actual abilities. Placement:
// above the point when the hint and a gap of a tenth of the screen height fit, else beside it
// (on the side away from the nearer edge) touching the top of the screen. Screen points are
// pixels with the origin at the bottom left.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector.h"

namespace cairn {
class ArmorDef;
class Consumables;
class GameItemsStack;
class IDefinitions;
class LocalizableBaseItemDef;
class Weapon;
namespace engine {
class RectTransform;
class Sprite;
class Transform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintView;

// The hint window's parameter record: none or empty texts hide their blocks.
struct HintData {
  using Window = HintView;
  engine::Vector2 Position;
  std::string TitleText;
  std::string RarityText;
  std::string DurabilityText;
  std::string MainDataText;
  std::string OptionalDataText;
  std::vector<std::pair<std::string, std::shared_ptr<const engine::Sprite>>> SpecialPropertiesData;
  std::string DescriptionText;
  float BGAlpha = 0.0f;
};

struct HintsExtensions {
  static constexpr const char* UNKNOWN_PROPERTY_DESCR_KEY = "unknown_property_description";

  enum class ShowVariant { Left = 0, Right = 1, Top = 2, TopRight = 3, TopLeft = 4, Down = 5, DownRight = 6, DownLeft = 7 };

  // Texts read the game core's definitions and facade.
  static HintData GetHintData(engine::World& world, const LocalizableBaseItemDef& item, engine::Vector2 position,
                              float bgAlpha);
  static HintData GetHintData(engine::World& world, const GameItemsStack& itemsStack, engine::Vector2 position,
                              float bgAlpha);
  static HintData GetHintData(engine::World& world, const LocalizableBaseItemDef& item) {
    return GetHintData(world, item, {}, 0.0f);
  }
  static std::string GetMainData(engine::World& world, const ArmorDef& armor);
  static std::string GetOptionalData(engine::World& world, const ArmorDef& armor);
  static std::string GetMainData(engine::World& world, const Weapon& weapon);
  static std::string GetOptionalData(engine::World& world, const Weapon& weapon);
  static std::string GetMainData(engine::World& world, const IDefinitions& definitions, const Consumables& consumables);
  static std::string GetStatTickData(engine::World& world, int tickValue, int ticks, const std::string& statName);
  // "{current}/{full} durability" for a durable item's stack, else empty.
  static std::string GetActualDurability(engine::World& world, const GameItemsStack& itemsStack);
  // The rarity of the item, of a pet item its pet rarity's; empty for none.
  static std::string GetRarityId(const IDefinitions& definitions, const LocalizableBaseItemDef& item);

  static std::string ColorizeForMainData(const std::string& value);
  static std::string ColorizeForMainData(int value) { return ColorizeForMainData(std::to_string(value)); }
  static std::string ColorizeForMainData(float value);
  static std::string ColorizeForOptionalData(const std::string& value);
  static std::string ColorizeForOptionalData(int value) { return ColorizeForOptionalData(std::to_string(value)); }

  // ---- placement and screen tests ----
  static float SizeDeltaPosY(engine::World& world);
  static float SizeDeltaPosX(engine::World& world) { return SizeDeltaPosY(world); }
  static ShowVariant GetShowVariant(engine::World& world, engine::Vector2 position, engine::Vector2 size);
  static ShowVariant GetShowVariantForLarge(engine::World& world, engine::Vector2 position, engine::Vector2 size);
  // Places the transform's centre for a hint of size (canvas units) at the point.
  static void SetupScreenPositionBySize(engine::World& world, engine::Transform& transform, engine::Vector2 position,
                                        engine::Vector2 size, float scaleFactor);
  static ShowVariant SetupScreenPositionBySizeForLarge(engine::World& world, engine::Transform& transform,
                                                       engine::Vector2 position, engine::Vector2 size,
                                                       float scaleFactor, float otherSize);
  static engine::Vector2 GetClampedScreenPosition(engine::World& world, engine::Vector2 point, engine::Vector2 offset);
  static bool IsPositionOnScreen(engine::World& world, engine::Vector2 point);
  static bool IsPointOnScreen(engine::World& world, engine::Vector2 point) { return IsPositionOnScreen(world, point); }
  static bool IsPositionOnScreenByX(engine::World& world, float x);
  static bool IsPositionOnScreenByY(engine::World& world, float y);
  // Through the scene's main camera; 0 / the transform's point / false without one.
  static float GetScreenDiameter(engine::World& world, const engine::Transform& target, float worldDiameter);
  static engine::Vector2 GetScreenPosition(engine::World& world, const engine::Transform& transform, float size);
  static engine::Vector2 GetScreenPositionByWorldDiameter(engine::World& world, const engine::Transform& transform,
                                                          float worldDiameter) {
    return GetScreenPosition(world, transform, GetScreenDiameter(world, transform, worldDiameter));
  }
  static engine::Vector2 GetClampedScreenPosition(engine::World& world, const engine::Transform& transform, float size) {
    return GetClampedScreenPosition(world, GetScreenPosition(world, transform, size), {});
  }
  static bool IsTargetOnScreen(engine::World& world, const engine::Transform& target);
  // The largest height among the blocks (0 for none); (the rectangle's width, that height).
  static float GetMaxYSize(const std::vector<const engine::RectTransform*>& blocks);
  static engine::Vector2 GetSizeDelta(const engine::RectTransform& rectTransform,
                                      const std::vector<const engine::RectTransform*>& blocks);
};

}  // namespace cairn::ui
