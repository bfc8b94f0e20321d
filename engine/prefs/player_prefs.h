#pragma once
// Player preferences: the device's small store of settings and flags under text keys, each
// holding one 32-bit integer, 32-bit float or text. It lives for the installation, apart from
// the saved game.
//
// Values change in memory at once; Save() writes them all, and the application saves on its
// own when it pauses or quits. Backed by a file (the main job: one in the data folder, replaced
// atomically on each save) or by memory alone (tests). A file that cannot be read as
// preferences is reported on the log and moved aside, never written over: the preferences start
// empty, and when even the move fails they stay in memory and saving is refused, so the only
// copy is never lost.
//
// Getting a key of another type than the one stored gives the default, as for a missing key.
// Keys and texts must be well-formed UTF-8 (std::invalid_argument otherwise). Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_log.h"
#include "engine/prefs/prefs_document.h"

namespace cairn::engine {

class PlayerPrefs {
 public:
  // In memory only.
  explicit PlayerPrefs(EngineLog& log);
  // Backed by file: loads it now when it exists (the folder is made on the first save).
  PlayerPrefs(EngineLog& log, std::filesystem::path file);
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every value to the file. True when they are safely stored (or there is no file);
  // false, with the reason logged, when the write failed or is refused; the values stay in
  // memory, unsaved, for a later save.
  bool Save();
  // Saves only when something changed since the last save.
  bool SaveIfChanged();
  bool HasUnsavedChanges() const { return changed_; }

  // Empty for preferences in memory.
  const std::filesystem::path& File() const { return file_; }
  // Where an unreadable file was moved at load, if one was.
  const std::optional<std::filesystem::path>& KeptAside() const { return keptAside_; }

  const PrefValues& Values() const { return values_; }

 private:
  void Load();
  void Set(std::string_view key, PrefValue value);

  EngineLog& log_;
  std::filesystem::path file_;
  PrefValues values_;
  std::optional<std::filesystem::path> keptAside_;
  bool changed_ = false;
  bool blocked_ = false;  // an unreadable file could not be moved aside: never write over it
};

}  // namespace cairn::engine
