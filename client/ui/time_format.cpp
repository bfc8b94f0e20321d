/*
 * Formats durations with suffixes cached per world, and carries out the small behaviours that tie
 * one object's state to others. The first duration formatted in a world creates the cache,
 * subscribes it to language changes and loads the suffixes; later calls only read them until a
 * change of language reloads them. The behaviours act from their engine callbacks on lists of
 * references and pass over those that test false.
 */
#include "client/ui/time_format.h"

#include "client/ui/shell/game_localization.h"
#include "engine/app/application.h"
#include "engine/render/material.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/text/text_case.h"

namespace cairn::ui {
namespace {

// One per world, kept in its statics. The constructor only subscribes: LocalizeStrings fetches
// this same object from the statics, so calling it here would ask for an object still being built.
// Loaded lets Suffixes do the first load afterwards.
struct CompactSuffixes {
  explicit CompactSuffixes(engine::World& world) {
    GameLocalization& texts = GameLocalization::Of(world);
    Subscription = texts.OnLocalizationChanged().Add([&world] { TimeFormat::LocalizeStrings(world); });
  }
  engine::Signal<>::Connection Subscription = 0;
  std::string Builder;
  std::string Days, Hours, Minutes, Seconds;
  bool Loaded = false;
};

CompactSuffixes& Suffixes(engine::World& world) {
  CompactSuffixes& suffixes = world.Statics().Get<CompactSuffixes>();
  if (!suffixes.Loaded) TimeFormat::LocalizeStrings(world);
  return suffixes;
}

}  // namespace

void TimeFormat::LocalizeStrings(engine::World& world) {
  CompactSuffixes& s = world.Statics().Get<CompactSuffixes>();
  s.Loaded = true;
  GameLocalization& texts = GameLocalization::Of(world);
  s.Days = texts.Localize(TIME_DAYS_COMPACT_KEY);
  s.Hours = texts.Localize(TIME_HOURS_COMPACT_KEY);
  s.Minutes = texts.Localize(TIME_MINUTES_COMPACT_KEY);
  s.Seconds = texts.Localize(TIME_SECONDS_COMPACT_KEY);
}

std::string TimeFormat::BeautifulFormat(engine::World& world, TimeSpan duration) {
  CompactSuffixes& s = Suffixes(world);
  constexpr std::int64_t kTicksPerSecond = 10000000;
  const std::int64_t ticks = duration.count();
  // The components of a time span, each with the duration's sign.
  const std::int64_t days = ticks / (kTicksPerSecond * 86400);
  // The modulo leaves what the next larger unit has not taken. For 93605 seconds, days are 1,
  // hours 26 % 24 = 2, minutes 1560 % 60 = 0 and seconds 5; a fraction of a second is cut off, not
  // rounded.
  const std::int64_t hours = ticks / (kTicksPerSecond * 3600) % 24;
  const std::int64_t minutes = ticks / (kTicksPerSecond * 60) % 60;
  const std::int64_t seconds = ticks / kTicksPerSecond % 60;
  // The buffer is shared by the calls of one world and keeps its storage between them; the caller
  // gets a copy.
  std::string& out = s.Builder;
  out.clear();
  int from = 3;  // 0 days, 1 hours, 2 minutes, 3 seconds
  if (days >= 1) from = 0;
  else if (hours >= 1) from = 1;
  else if (minutes >= 1) from = 2;
  // The days come from the same whole count as the other fields: rounded to single precision,
  // a total just below a whole day read as the next one.
  if (from == 0) out += std::to_string(days) + s.Days + " ";
  // The tests are on the starting unit, not on the value, so a zero in the middle is still
  // written, as the 0 minutes of one day, two hours and five seconds.
  if (from <= 1) out += std::to_string(hours) + s.Hours + " ";
  if (from <= 2) out += std::to_string(minutes) + s.Minutes + " ";
  out += std::to_string(seconds) + s.Seconds;
  return out;
}

std::string StringFormat::NormalizeCaps(const std::string& source) { return engine::CapitalizeText(source); }

DestroyLink& DestroyLink::Of(engine::GameObject& object) {
  auto& link = object.GetOrAddComponent<DestroyLink>();
  // A list that has no storage yet gets room for one object; a list already in use is left alone.
  if (link.destroyOnDestroy.capacity() == 0) link.destroyOnDestroy.reserve(1);
  return link;
}

void DestroyLink::OnDestroy() {
  for (engine::Ref<engine::GameObject>& object : destroyOnDestroy) {
    if (object) GetWorld().Destroy(*object);
  }
}

void ActiveStateCopy::SetCopyToActive(bool value) {
  for (engine::Ref<engine::GameObject>& object : copyTo_) {
    if (object) object->SetActive(value);
  }
}

void ActiveStateCopy::SetCopyTo(std::vector<engine::Ref<engine::GameObject>> copyTo) {
  const bool active = GetGameObject().ActiveSelf();
  // This has to come before the move: afterwards the old objects are out of the list and follow no
  // further change.
  SetCopyToActive(active);
  copyTo_ = std::move(copyTo);
  SetCopyToActive(active);
}

void WorldCoordinatesTransformSetter::Apply() {
  // With the flag off the object stays where it was last put. Update and LateUpdate both come
  // here, so a move made between them is undone within the frame.
  if (!updateEveryFrame) return;
  GetTransform().SetPositionAndRotation(position, rotation);
}

std::shared_ptr<engine::RenderTexture> RenderTextureCreator::GetNewDefault(engine::World& world, int width, int height,
                                                                           int depth) {
  switch (world.App().Platform()) {
    case engine::RuntimePlatform::OSXEditor:
    case engine::RuntimePlatform::OSXPlayer:
    case engine::RuntimePlatform::WindowsEditor:
    case engine::RuntimePlatform::WindowsPlayer:
    case engine::RuntimePlatform::IPhonePlayer:
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::WebGLPlayer:
      break;
    default:
      // An unlisted platform is only logged; it gets the same texture as the others.
      world.Log().LogError("Unknown platform, returning \"Android like\" render texture");
      break;
  }
  return std::make_shared<engine::RenderTexture>("RenderTexture", width, height, depth,
                                                 engine::RenderTextureFormat::ARGB32);
}

}  // namespace cairn::ui
