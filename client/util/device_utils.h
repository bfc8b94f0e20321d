#pragma once
// Small device and formatting helpers the client calls directly.
//
// AvailableSpaceUtil answers whether the device has room: free storage of the data folder and
// memory free for apps, both read through the engine's application host and compared with
// MinAvailableBytes (256 MiB). Storage is asked afresh each time; memory is fetched when the
// world's util is first used and again every minute of real time, so the advert placements can
// ask IsEnoughRam every frame without a system call. Until a fetch succeeds the memory counts as
// enough (the largest 64-bit value); a fetch that fails ends the refresh, the last value stays.
//
//   if (!AvailableSpaceUtil::Of(world).IsEnoughSpace()) ShowNoSpace();
//
// The rest are plain functions: byte counts for people ("1.5 KB"), a wrap-around walk over a
// list (CircularQueue), UTC day starts of logic timestamps, and the stat a permanent buff kind
// changes.

#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/shared_logic_time_stamp.h"
#include "engine/scene/signal.h"
#include "engine/math/vector.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/stats.h"

namespace cairn {

namespace engine {
class World;
}  // namespace engine

// The platform's answers, through the engine's application host; each throws
// std::runtime_error when the system cannot tell.
class AndroidAvailableBytesGetter {
 public:
  // Free bytes of the file system that holds the app's data folder.
  static std::int64_t GetAvailableBytes(engine::World& world);
  // Memory available to apps, in bytes.
  static std::int64_t GetAvailableRamMemory(engine::World& world);
};

class AvailableSpaceUtil {
 public:
  static constexpr std::int64_t MinAvailableBytes = 268435456;  // 256 MiB
  static constexpr double kRamFetchPeriodSeconds = 60.0;

  // The world's; the first use fetches the memory and starts the refresh.
  static AvailableSpaceUtil& Of(engine::World& world);

  explicit AvailableSpaceUtil(engine::World& world);
  ~AvailableSpaceUtil();
  AvailableSpaceUtil(const AvailableSpaceUtil&) = delete;
  AvailableSpaceUtil& operator=(const AvailableSpaceUtil&) = delete;

  // Asks the platform; throws what it throws.
  bool IsEnoughSpace() const { return GetAvailableBytes() >= MinAvailableBytes; }
  // From the last fetch, without asking the platform.
  bool IsEnoughRam() const { return _lastFetchedRamSize >= MinAvailableBytes; }
  std::int64_t GetAvailableBytes() const;
  std::int64_t GetAvailableRam() const;
  std::int64_t LastFetchedRamSize() const { return _lastFetchedRamSize; }
  // Whether the minute refresh still runs (a failed fetch ends it).
  bool IsFetching() const { return fetching_; }

 private:
  void AvailableRamSizeFetch();
  void OnFrame();

  engine::World& world_;
  std::int64_t _lastFetchedRamSize = std::numeric_limits<std::int64_t>::max();
  double nextFetchAt_ = 0;
  bool fetching_ = true;
  engine::Signal<>::Connection frame_ = 0;
};

namespace HelperUtils {
std::string ConvertToFileLengthStr(std::int64_t length);
// At most two decimals, no trailing zeros, a blank, the unit: "1023 B", "1.5 KB"; the last unit
// ("TB") is never passed, so 2^50 bytes read "1024 TB".
std::string ConvertFileLengthToStr(double length);
// More than threshold of the values are true.
bool TrueCountExceedsThreshold(int threshold, std::span<const bool> bools);
// One folder of the path's folder part (split at '/') equals folderToCheck exactly.
bool PathHasFolder(std::string_view pathToFileName, std::string_view folderToCheck);
}  // namespace HelperUtils

namespace VectorUtils {
// Any component is NaN or an infinity.
bool CheckNan(engine::Vector3 p);
}  // namespace VectorUtils

// Steps through the caller's list with wrap-around; the list is kept by reference, so later
// changes to it are seen. Both steps throw std::out_of_range on an empty list.
template <class T>
class CircularQueue {
 public:
  explicit CircularQueue(std::vector<T>& list) : _queue(&list) {}
  static CircularQueue FromList(std::vector<T>& list) { return CircularQueue(list); }

  // The element after the first one equal to current; the first element after the last one or
  // for a value not in the list.
  const T& GetNext(const T& current) const {
    const std::vector<T>& list = List();
    const std::ptrdiff_t next = IndexOf(current) + 1;
    return next < static_cast<std::ptrdiff_t>(list.size()) ? list[static_cast<std::size_t>(next)] : list.front();
  }
  // The element before the first one equal to current; the last element before the first one
  // or for a value not in the list.
  const T& GetPrevious(const T& current) const {
    const std::vector<T>& list = List();
    const std::ptrdiff_t previous = IndexOf(current) - 1;
    return previous >= 0 ? list[static_cast<std::size_t>(previous)] : list.back();
  }

 private:
  const std::vector<T>& List() const {
    if (_queue->empty()) throw std::out_of_range("the circular queue's list is empty");
    return *_queue;
  }
  std::ptrdiff_t IndexOf(const T& value) const {
    for (std::size_t i = 0; i < _queue->size(); ++i) {
      if ((*_queue)[i] == value) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }

  std::vector<T>* _queue;
};

namespace SharedLogicTimeStampUtils {
inline constexpr std::int64_t kDayMs = 86400000;
// The UTC midnight that begins the day of date; std::out_of_range outside the years 1 to 9999.
SharedLogicTimeStamp GetStartOfCurrentDay(SharedLogicTimeStamp date);
// The next UTC midnight after date.
SharedLogicTimeStamp GetStartOfNextDay(SharedLogicTimeStamp date);
}  // namespace SharedLogicTimeStampUtils

namespace BuffTypeExtension {
// The stat a permanent buff kind changes; None for the kinds that change no stat.
Stats GetState(PermanentBuffType permanentBuffType);
}  // namespace BuffTypeExtension

}  // namespace cairn
