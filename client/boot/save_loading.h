#pragma once
// Start-up step that reads the game's save ("save.bin" in the data folder) for the core. No
// file is a new game. A save that cannot be read or is not a valid save (anything but a regular
// file, a file larger than any save, text that is not a save, a member no state declares or one
// given twice, a text its checksum does not match, a list of no state, a last command dated more
// than a hundred years after the device's clock, which would refuse every command) is
// never used and never overwritten: it is moved aside under a name of its own
// ("save.bin.corrupt-<UTC time>") and reported with the reason, and the game starts anew. When
// even the move fails, the caller must not start a game at all, since its first save would
// replace the only copy.
//
// A save the game may not open (its read permission is taken) is no damage: it is left where it
// is, and no game may start (Blocked).
//
// A save torn by a power cut (core/executors/save_file.h) falls back to the flushed generation
// beside it ("save.bin.flushed"): the torn file is kept aside and reported as above, and the game
// continues from that generation. Without a save there is a new game, whatever lies beside it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules/serializer_base.h"
#include "serialization/json/json_save_file_utility.h"

namespace cairn {

inline constexpr std::string_view SaveFileName = "save.bin";
// No save of the game comes near this; a larger file in its place is not a save.
inline constexpr std::size_t MaxSaveFileBytes = json::JsonSaveFileUtility::MaxSaveFileBytes;

struct SaveLoadResult {
  // The saved states; absent for a new game.
  std::optional<ModuleStateList> States;
  // Why the file there was not used (empty when there was none or it loaded).
  std::string Problem;
  // Where the unusable file now is.
  std::optional<std::filesystem::path> KeptAside;
  // The unusable file could not be moved aside, or the game may not open it: no game may start
  // over it.
  bool Blocked = false;
  // The game may not open the save; it is where it was.
  bool Denied = false;
  // The states came from the flushed generation, which lies here, since the save was unusable.
  std::optional<std::filesystem::path> FromFlushed;
  // The flushed generation was not usable either and now lies here.
  std::optional<std::filesystem::path> FlushedKeptAside;
};

// How far after the device's clock a save's last command may lie; later is damage.
inline constexpr std::chrono::milliseconds MaxSaveAhead = std::chrono::hours(24 * 36525);  // a hundred years

// The states a save's text holds, or why it cannot be a save (the checks above, now as below).
struct SaveTextRead {
  std::optional<ModuleStateList> States;
  std::string Problem;
};
SaveTextRead ReadSaveText(std::string_view text, std::optional<int64_t> now = std::nullopt);

// The states of the JSON save at path, or a new game as described above; now is the game's
// clock (UTC milliseconds), absent to leave the save's times unchecked.
SaveLoadResult LoadSaveFile(const std::filesystem::path& path, std::optional<int64_t> now = std::nullopt);

// Moves the file (or whatever lies) at path aside as "<name>.corrupt-<YYYYMMDDTHHMMSSZ>", with
// "-2", "-3", ... added when that name is taken. Returns the new path, or nothing with the
// reason in error.
std::optional<std::filesystem::path> KeepSaveAside(const std::filesystem::path& path, std::string& error,
                                                   std::chrono::system_clock::time_point now =
                                                       std::chrono::system_clock::now());

// Removes the save at path and the flushed generation beside it: every copy of the game a later
// start-up could load, as a game reset must. Saves kept aside stay, for the player to recover.
// The names of what was there and is gone; a file that cannot be removed is named in error.
std::vector<std::filesystem::path> DeleteSaveFiles(const std::filesystem::path& path, std::string& error);

// The result for a save that was read but is not usable (a core cannot be built on it, say):
// the file is kept aside as above and reason reported.
SaveLoadResult RejectSaveFile(const std::filesystem::path& path, std::string reason);

}  // namespace cairn
