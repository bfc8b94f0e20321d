/*
 * Turns the games platform's callback interface for saved games into tasks that can be awaited.
 * Read, write and delete follow one path: check the sign-in, open the slot to get its metadata,
 * then act on that metadata and complete the task from the callback. Failures that the platform
 * reports are logged and become a result value, so a caller looks at the result to learn what
 * happened. The callbacks capture what they need by value and don't depend on the object still
 * being there.
 */
#include "client/cloud/cloud_save.h"

#include <exception>
#include <utility>

#include "engine/engine_log.h"
#include "engine/time/wall_time_text.h"

namespace cairn {
namespace {

std::string Prefixed(std::string_view text) { return std::string(GoogleCloudSave::LOG_PREFIX) + " " + std::string(text); }

std::string Sortable(sdk::PlatformTime time) {
  return engine::FormatUniversalSortable(std::chrono::time_point_cast<engine::WallTicks>(time));
}

}  // namespace

GoogleCloudSave::GoogleCloudSave(std::shared_ptr<sdk::IGamesPlatform> platform, std::shared_ptr<EngineLog> log,
                                 std::function<engine::WallTime()> utcNow)
    : platform_(std::move(platform)), log_(std::move(log)), utcNow_(std::move(utcNow)) {}

// Exceptions from the sign-in check are caught here, so callers have just a yes or no to handle;
// each no is logged with its reason.
bool GoogleCloudSave::IsReady() {
  if (!platform_) {
    log_->LogWarning(Prefixed("IsReady=false: the games platform is missing."));
    return false;
  }
  try {
    if (platform_->IsSignedIn()) return true;
    log_->LogWarning(Prefixed("IsReady=false: not authenticated."));
  } catch (const std::exception& e) {
    log_->LogWarning(Prefixed("IsReady check threw: ") + e.what());
  }
  return false;
}

// An answer from the platform leads to exactly one of the two callbacks. The lambda holds its own
// log, slot name and callbacks instead of this, so the answer may come after the object is gone.
void GoogleCloudSave::OpenSlot(const std::string& slot, Opened onSuccess, std::function<void()> onFailure) {
  platform_->OpenWithAutomaticConflictResolution(
      slot, sdk::SavedGameDataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseMostRecentlySaved,
      [log = log_, slot, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
          sdk::SavedGameRequestStatus status, std::optional<sdk::SavedGameMetadata> metadata) {
        // A success without metadata counts as a failure, since there would be nothing to pass on
        // to onSuccess.
        if (status == sdk::SavedGameRequestStatus::Success && metadata) {
          onSuccess(*metadata);
          return;
        }
        log->LogWarning(Prefixed("Open slot '") + slot + "' failed: " + std::string(sdk::SavedGameRequestStatusName(status)));
        onFailure();
      });
}

async::Task<CloudRead> GoogleCloudSave::ReadAsync(std::string slot) {
  // Copies of done share one task: the caller gets it at once, and the callback that settles the
  // request completes it later.
  async::TaskCompletionSource<CloudRead> done;
  if (!IsReady()) {
    done.SetResult(CloudRead::Failed());
    return done.GetTask();
  }
  OpenSlot(
      slot,
      [platform = platform_, log = log_, slot, done](const sdk::SavedGameMetadata& metadata) {
        try {
          // metadata is a reference, so its time is copied out for the inner callback, which may
          // run after this one has returned.
          platform->ReadBinaryData(metadata, [log, slot, done, modified = metadata.LastModifiedUtc](
                                                 sdk::SavedGameRequestStatus status, std::vector<std::uint8_t> data) {
            if (status != sdk::SavedGameRequestStatus::Success) {
              log->LogWarning(Prefixed("ReadBinaryData failed: ") + std::string(sdk::SavedGameRequestStatusName(status)));
              done.TrySetResult(CloudRead::Failed());
            } else if (data.empty()) {
              // Kept apart from a failed read: CloudPrefsSync goes on to write to an empty slot,
              // but writes nothing when the slot could not be read.
              log->Log(Prefixed("Read OK but slot '") + slot + "' is empty.");
              done.TrySetResult(CloudRead::EmptySlot());
            } else {
              log->Log(Prefixed("Read OK from slot '") + slot + "': " + std::to_string(data.size()) + " bytes, updated " +
                       Sortable(modified) + ".");
              // data is moved away here, so the log line above has to read its size first.
              done.TrySetResult(CloudRead::Found({std::move(data), modified}));
            }
          });
        } catch (const std::exception& e) {
          log->LogWarning(Prefixed("ReadBinaryData threw: ") + e.what());
          // TrySetResult, because ReadBinaryData could throw after its callback has already
          // answered; the first result then stands.
          done.TrySetResult(CloudRead::Failed());
        }
      },
      [done] { done.TrySetResult(CloudRead::Failed()); });
  return done.GetTask();
}

async::Task<bool> GoogleCloudSave::WriteAsync(std::vector<std::uint8_t> data, std::string slot) {
  async::TaskCompletionSource<bool> done;
  if (!IsReady()) {
    done.SetResult(false);
    return done.GetTask();
  }
  sdk::SavedGameMetadataUpdate update;
  // Stamped before the slot is opened, so the description carries the time of the request, not of
  // the commit.
  update.Description = "Game save " + engine::FormatUniversalSortable(utcNow_());
  OpenSlot(
      slot,
      [platform = platform_, log = log_, slot, done, update = std::move(update),
       data = std::move(data)](const sdk::SavedGameMetadata& metadata) mutable {
        // Counted before the move below, after which data can no longer tell how much was sent.
        const std::size_t bytes = data.size();
        try {
          platform->CommitUpdate(metadata, update, std::move(data),
                                 [log, slot, done, bytes](sdk::SavedGameRequestStatus status,
                                                          std::optional<sdk::SavedGameMetadata>) {
                                   if (status == sdk::SavedGameRequestStatus::Success) {
                                     log->Log(Prefixed("Wrote ") + std::to_string(bytes) + " bytes to slot '" + slot + "'.");
                                     // The task turns true here, once the platform has confirmed
                                     // the commit, and not when the commit is handed over.
                                     done.TrySetResult(true);
                                   } else {
                                     log->LogWarning(Prefixed("CommitUpdate failed: ") +
                                                     std::string(sdk::SavedGameRequestStatusName(status)));
                                     done.TrySetResult(false);
                                   }
                                 });
        } catch (const std::exception& e) {
          log->LogWarning(Prefixed("CommitUpdate threw: ") + e.what());
          done.TrySetResult(false);
        }
      },
      [done] { done.TrySetResult(false); });
  return done.GetTask();
}

async::Task<bool> GoogleCloudSave::DeleteAsync(std::string slot) {
  async::TaskCompletionSource<bool> done;
  if (!IsReady()) {
    done.SetResult(false);
    return done.GetTask();
  }
  OpenSlot(
      slot,
      [platform = platform_, log = log_, slot, done](const sdk::SavedGameMetadata& metadata) {
        try {
          // Delete takes no callback, so a result of true means that the call returned without
          // throwing.
          platform->Delete(metadata);
          log->Log(Prefixed("Deleted slot '") + slot + "'.");
          done.TrySetResult(true);
        } catch (const std::exception& e) {
          log->LogWarning(Prefixed("Delete threw: ") + e.what());
          done.TrySetResult(false);
        }
      },
      [done] { done.TrySetResult(false); });
  return done.GetTask();
}

}  // namespace cairn
