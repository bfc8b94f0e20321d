#pragma once
// The client's one door to the games platform's saved games: whole byte blobs read, written and
// deleted under a slot name. Two slots exist, and this is the one place that names them:
//   "game_save"     the bytes of the local save "save.bin", unchanged (the save pusher writes it,
//                   the provider's save loading reads it at start and makes the first push);
//   "player_prefs"  the synced preferences' snapshot (synced_prefs.h), merged before each push.
// Resetting the game deletes both, "game_save" first.
//
// A read tells three outcomes apart: a record, an empty slot (never written, or written empty),
// and a read that could not be made (signed out, a failed open or read). Only the first two say
// what the cloud holds; the callers never write over a slot they could not read.
//
// GoogleCloudSave works through the games platform (platform/sdk/games_platform.h) of the
// signed-in player, opening the slot afresh on every call with the platform settling conflicts
// (the most recently saved version wins). Platform failures never raise: they log a warning and
// answer could-not-read or false. An exception thrown by the platform's open request leaves the
// call; one thrown later ends the operation like a failed status, so every started operation
// completes. Main thread only; there is no time-out of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/task.h"
#include "engine/time/wall_time.h"
#include "platform/sdk/games_platform.h"

namespace cairn {

class EngineLog;

struct CloudSaveData {
  std::vector<std::uint8_t> Data;  // never empty in a record
  sdk::PlatformTime LastModifiedUtc{};
};

enum class CloudReadOutcome : std::uint8_t { Record, Empty, CouldNotRead };

struct CloudRead {
  CloudReadOutcome Outcome = CloudReadOutcome::CouldNotRead;
  std::optional<CloudSaveData> Record;  // only with Record

  // What the slot holds is known: a record or an empty slot.
  bool SlotKnown() const { return Outcome != CloudReadOutcome::CouldNotRead; }
  static CloudRead Found(CloudSaveData data) { return {CloudReadOutcome::Record, std::move(data)}; }
  static CloudRead EmptySlot() { return {CloudReadOutcome::Empty, std::nullopt}; }
  static CloudRead Failed() { return {CloudReadOutcome::CouldNotRead, std::nullopt}; }
};

// Whether this run's start-up read the slot "game_save" and so knows what it holds (a record or
// an empty slot): until then nothing may push over it, since a save the player made on another
// device may be there. A world static, set by the provider's save loading.
struct CloudSaveReconciliation {
  bool SlotRead = false;
};

class ICloudSave {
 public:
  static constexpr std::string_view DEFAULT_SLOT = "game_save";
  static constexpr std::string_view PREFS_SLOT = "player_prefs";

  virtual ~ICloudSave() = default;
  virtual bool IsAvailable() = 0;
  virtual async::Task<CloudRead> ReadAsync(std::string slot) = 0;
  // True once the platform committed data as the slot's content.
  virtual async::Task<bool> WriteAsync(std::vector<std::uint8_t> data, std::string slot) = 0;
  virtual async::Task<bool> DeleteAsync(std::string slot) = 0;
};

class GoogleCloudSave final : public ICloudSave {
 public:
  static constexpr std::string_view LOG_PREFIX = "[GoogleCloudSave]";

  // platform may be null (no platform object: nothing is ever ready); utcNow dates the saved
  // game's description.
  GoogleCloudSave(std::shared_ptr<sdk::IGamesPlatform> platform, std::shared_ptr<EngineLog> log,
                  std::function<engine::WallTime()> utcNow);

  bool IsAvailable() override { return IsReady(); }
  // Whether the platform object exists and reports the player signed in; a warning otherwise.
  bool IsReady();
  async::Task<CloudRead> ReadAsync(std::string slot) override;
  async::Task<bool> WriteAsync(std::vector<std::uint8_t> data, std::string slot) override;
  async::Task<bool> DeleteAsync(std::string slot) override;

 private:
  using Opened = std::function<void(const sdk::SavedGameMetadata&)>;
  // Opens slot (cache or network, most recently saved wins); onFailure after a warning.
  void OpenSlot(const std::string& slot, Opened onSuccess, std::function<void()> onFailure);

  std::shared_ptr<sdk::IGamesPlatform> platform_;
  std::shared_ptr<EngineLog> log_;
  std::function<engine::WallTime()> utcNow_;
};

}  // namespace cairn
