#pragma once
// Texts and small view helpers many screens share: the compact duration of timers
// ("1d 2h 0m 5s", the unit suffixes localised and following every change of language), a
// capitalisation of localised labels, objects destroyed with another, objects whose active
// state follows another's, an object held at fixed world coordinates, default render textures
// and a component got or added.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace cairn::engine {
class RenderTexture;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

// A duration as the documents count it: ticks of 100 ns.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

struct TimeFormat {
  static constexpr const char* TIME_DAYS_COMPACT_KEY = "time_days_compact_key";
  static constexpr const char* TIME_HOURS_COMPACT_KEY = "time_hours_compact_key";
  static constexpr const char* TIME_MINUTES_COMPACT_KEY = "time_minutes_compact_key";
  static constexpr const char* TIME_SECONDS_COMPACT_KEY = "time_seconds_compact_key";

  // Days, hours, minutes and seconds from the largest non-zero unit down (zeros included), the
  // seconds always; no padding.
  static std::string BeautifulFormat(engine::World& world, TimeSpan duration);
  // Reloads the four suffixes (the language-changed notification calls it).
  static void LocalizeStrings(engine::World& world);
};

struct StringFormat {
  // The first character in upper case, every further one in lower case.
  static std::string NormalizeCaps(const std::string& source);
};

// Objects destroyed when its own object is.
class DestroyLink final : public engine::Behaviour {
 public:
  DestroyLink() = default;
  DestroyLink(const DestroyLink&) = default;
  std::vector<engine::Ref<engine::GameObject>> destroyOnDestroy;

  // The object's link, added when it has none.
  static DestroyLink& Of(engine::GameObject& object);

 protected:
  void OnDestroy() override;
};

// Objects whose active state follows its own.
class ActiveStateCopy final : public engine::Behaviour {
 public:
  ActiveStateCopy() = default;
  ActiveStateCopy(const ActiveStateCopy&) = default;

  const std::vector<engine::Ref<engine::GameObject>>& CopyTo() const { return copyTo_; }
  // The old objects take the own object's active flag, then the new ones do.
  void SetCopyTo(std::vector<engine::Ref<engine::GameObject>> copyTo);
  void SetCopyToActive(bool value);

 protected:
  void OnEnable() override { SetCopyToActive(true); }
  void OnDisable() override { SetCopyToActive(false); }

 private:
  std::vector<engine::Ref<engine::GameObject>> copyTo_;
};

// Holds its object at fixed world coordinates whatever its parent does.
class WorldCoordinatesTransformSetter final : public engine::Behaviour {
 public:
  WorldCoordinatesTransformSetter() = default;
  WorldCoordinatesTransformSetter(const WorldCoordinatesTransformSetter&) = default;
  bool updateEveryFrame = true;
  engine::Vector3 position;
  engine::Quaternion rotation;

 protected:
  void Update() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
};

struct RenderTextureCreator {
  // 32-bit colour (8 bits a channel) with a depth buffer of depth bits.
  static std::shared_ptr<engine::RenderTexture> GetNewDefault(engine::World& world, int width, int height, int depth);
};

struct EngineObjectExtensions {
  template <class T>
  static T& GetOrAddComponent(engine::GameObject& object) {
    return object.GetOrAddComponent<T>();
  }
};

}  // namespace cairn::ui
