/*
 * Reads how much storage and memory the device has left, and holds stateless helpers for text,
 * paths, vectors, timestamps and buff stats. AvailableSpaceUtil gets both figures through
 * AndroidAvailableBytesGetter, which asks the world's application. Its constructor takes a first
 * memory reading and, if that worked, registers OnFrame, which repeats the reading once the period
 * is over. A failed reading clears fetching_ for good, and no per-frame system remains after it.
 */
#include "client/util/device_utils.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/app/application.h"
#include "engine/scene/world.h"

namespace cairn {

std::int64_t AndroidAvailableBytesGetter::GetAvailableBytes(engine::World& world) {
  return world.App().AvailableStorageBytes();
}

std::int64_t AndroidAvailableBytesGetter::GetAvailableRamMemory(engine::World& world) {
  return world.App().AvailableMemoryBytes();
}

AvailableSpaceUtil& AvailableSpaceUtil::Of(engine::World& world) { return world.Statics().Get<AvailableSpaceUtil>(); }

AvailableSpaceUtil::AvailableSpaceUtil(engine::World& world) : world_(world) {
  // The first fetch before the first answer, so IsEnoughRam starts from a real value.
  AvailableRamSizeFetch();
  // After a failed first reading nothing is registered and frame_ stays 0, the mark for no
  // registration. The lambda holds this, so the destructor has to remove the system.
  if (fetching_) frame_ = world_.AddSystem(engine::SystemPhase::Navigation, [this] { OnFrame(); });
}

AvailableSpaceUtil::~AvailableSpaceUtil() {
  if (frame_ != 0) world_.RemoveSystem(engine::SystemPhase::Navigation, frame_);
}

std::int64_t AvailableSpaceUtil::GetAvailableBytes() const { return AndroidAvailableBytesGetter::GetAvailableBytes(world_); }

std::int64_t AvailableSpaceUtil::GetAvailableRam() const {
  return AndroidAvailableBytesGetter::GetAvailableRamMemory(world_);
}

// GetAvailableRam throws before the assignment, so a failure leaves the old size. The next time
// counts from this reading, not from the missed deadline: a reading at 10 s sets 70, and a frame
// arriving at 75 reads once and sets 135.
void AvailableSpaceUtil::AvailableRamSizeFetch() {
  try {
    _lastFetchedRamSize = GetAvailableRam();
  } catch (const std::exception& e) {
    fetching_ = false;
    world_.Log().LogWarning(std::string("The available memory cannot be read, the refresh stops: ") + e.what());
    return;
  }
  // Real time: a paused or sped-up game does not change how often the system is asked.
  nextFetchAt_ = world_.Time().RealtimeAsDouble() + kRamFetchPeriodSeconds;
}

void AvailableSpaceUtil::OnFrame() {
  if (!fetching_ || world_.Time().RealtimeAsDouble() < nextFetchAt_) return;
  AvailableRamSizeFetch();
  // Zeroing frame_ keeps the destructor from removing the same system twice.
  if (!fetching_ && frame_ != 0) {
    world_.RemoveSystem(engine::SystemPhase::Navigation, frame_);
    frame_ = 0;
  }
}

namespace HelperUtils {

std::string ConvertToFileLengthStr(std::int64_t length) { return ConvertFileLengthToStr(static_cast<double>(length)); }

std::string ConvertFileLengthToStr(double length) {
  static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  constexpr std::size_t kLast = std::size(kUnits) - 1;
  std::size_t unit = 0;
  // The unit is settled before rounding: 1536 becomes 1.5 with unit 1, "1.5 KB". A negative length
  // never enters the loop and stays in B.
  while (length >= 1024 && unit < kLast) {
    length /= 1024;
    ++unit;
  }
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", length);
  std::string number(digits);
  // Zeros go only behind a decimal point, which also ends the loop: "100.00" shrinks to "100." and
  // then "100", not "1".
  if (const std::size_t dot = number.find('.'); dot != std::string::npos) {
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
  }
  if (number == "-0") number = "0";
  return number + " " + kUnits[unit];
}

bool TrueCountExceedsThreshold(int threshold, std::span<const bool> bools) {
  int count = 0;
  for (const bool value : bools) {
    if (value && ++count > threshold) return true;
  }
  return false;
}

bool PathHasFolder(std::string_view pathToFileName, std::string_view folderToCheck) {
  const std::size_t lastSeparator = pathToFileName.rfind('/');
  if (lastSeparator == std::string_view::npos) return false;
  std::string_view folders = pathToFileName.substr(0, lastSeparator);
  while (true) {
    const std::size_t separator = folders.find('/');
    // Without a further separator substr takes the whole rest, so the last folder is still
    // compared: "a/b/c.txt" tests "a", then "b".
    if (folders.substr(0, separator) == folderToCheck) return true;
    if (separator == std::string_view::npos) return false;
    folders.remove_prefix(separator + 1);
  }
}

}  // namespace HelperUtils

bool VectorUtils::CheckNan(engine::Vector3 p) { return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z); }

namespace SharedLogicTimeStampUtils {

SharedLogicTimeStamp GetStartOfCurrentDay(SharedLogicTimeStamp date) {
  using namespace std::chrono;
  // 0001-01-01 and the end of 9999-12-31, in milliseconds from the epoch.
  constexpr std::int64_t kFirst = -62135596800000;
  constexpr std::int64_t kEnd = 253402300800000;
  if (date.Value < kFirst || date.Value >= kEnd) {
    throw std::out_of_range("the timestamp " + date.ToString() + " lies outside the calendar");
  }
  const sys_time<milliseconds> moment{milliseconds(date.Value)};
  // floor rounds towards the past, also before the epoch: -1 gives -86400000, where a
  // duration_cast to days would give 0, the following midnight.
  const sys_days day = floor<days>(moment);
  return duration_cast<milliseconds>(day.time_since_epoch()).count();
}

// The range check sees the shifted value, so a moment on the last day of year 9999 throws.
SharedLogicTimeStamp GetStartOfNextDay(SharedLogicTimeStamp date) { return GetStartOfCurrentDay(date.Value + kDayMs); }

}  // namespace SharedLogicTimeStampUtils

Stats BuffTypeExtension::GetState(PermanentBuffType permanentBuffType) {
  switch (permanentBuffType) {
    case PermanentBuffType::PhysDamageType:
      return Stats::PhysicalDamage;
    case PermanentBuffType::EvasionType:
      return Stats::Evasion;
    case PermanentBuffType::PhysDamageResistType:
      return Stats::PhysicalDefence;
    case PermanentBuffType::AttackSpeedType:
      return Stats::AttackSpeed;
    case PermanentBuffType::AccuracyType:
      return Stats::Accuracy;
    default:
      return Stats::None;
  }
}

}  // namespace cairn
