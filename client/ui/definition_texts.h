#pragma once
// Definition records as display text or engine values: a consumable's effect summary with stat
// icons, a stat's lower-case name and icon, a special offer's countdown, the tab-separated
// export lines of a global-map area and a foundation region, a news entry's date, and the
// logic's 3D vectors as the engine's.
//
//   std::string text;
//   StatViewHelper::GetIconDescription(world, definitions, food, text, "{0} {1}{2}  ");
//   SpecialOffersExtensions::GetTimeToView(3661);       // "01:01:01"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "engine/math/vector.h"
#include "logic/locations/shared_vector3.h"

namespace cairn {
class Consumables;
class FoundationRegionDef;
class GlobalMapAreaLocation;
class IDefinitions;
class PermanentBuff;
class SystemNews;
enum class Stats : uint8_t;
namespace engine {
class Sprite;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

struct StatViewHelper {
  // Clears the builder, then appends the format filled with ({0} the stat's sprite tag, {1} the
  // signed value, {2} the unit) for health, stamina, hunger and thirst restored, then for each
  // permanent buff of the consumable (a percentage ×100 with "%"). A buff of no known stat is
  // logged and skipped; a missing or period buff is skipped silently. Returns the builder.
  static const std::string& GetIconDescription(engine::World& world, const IDefinitions& definitions,
                                               const Consumables& consumables, std::string& stringBuilder,
                                               std::string_view format);
  // The text of the stat's name in lower case + "_key" ("health_key").
  static std::string LocalizeLower(engine::World& world, Stats stat);
  // The stat's icon in the text sprite asset; empty for a stat without one.
  static std::string_view GetTmpSpriteName(Stats stat);
  // The permanent buff of the id with the stat it changes; none for a missing or period buff,
  // and none (logged "Can't show unknown stat") for a buff of no stat.
  static const PermanentBuff* ShownPermanentBuff(engine::World& world, const IDefinitions& definitions,
                                                 const std::string& buffId, Stats& stat);
};

struct SpecialOffersExtensions {
  // "hh:mm:ss" of seconds left, hours not wrapped into days; "00:00:00" below one second.
  static std::string GetTimeToView(std::int64_t timeLeft);
  static std::string ToTabDelimitedStyleString(const GlobalMapAreaLocation& def);
};

struct FoundationRegionDefExtensions {
  // Id, island, an empty field, rows, columns, opened as 1 or 0.
  static std::string ToTabDelimitedStyleString(const FoundationRegionDef& def);
};

struct SystemNewsExtensions {
  // "dd/MM/yyyy".
  static std::string GetDateToView(const SystemNews& systemNews);
  // The picture named id + "_icon"; none when it is missing.
  static std::shared_ptr<const engine::Sprite> LoadSprite(engine::World& world, const SystemNews& systemNews);
  // The same picture at the end of the frame; the task fails with the loader's error, and is
  // canceled when the world reloads first.
  static async::Task<std::shared_ptr<const engine::Sprite>> LoadSpriteAsync(engine::World& world,
                                                                            const SystemNews& systemNews);
};

struct SharedVector3Extensions {
  static SharedVector3 ToSharedVector3(engine::Vector3 vector) { return SharedVector3{vector.x, vector.y, vector.z}; }
  static engine::Vector3 ToVector3(const SharedVector3& vector) { return engine::Vector3{vector.X, vector.Y, vector.Z}; }
};

}  // namespace cairn::ui
