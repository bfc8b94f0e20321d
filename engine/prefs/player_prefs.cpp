/*
 * Keeps the typed values in an ordered map and moves them to and from the file as one whole
 * document. The constructor that takes a path loads at once. Setters and deletions touch only the
 * map and raise changed_, and a successful Save lowers it again. A load that fails leaves the map
 * empty and either frees the path by moving the file aside or sets blocked_, which Save checks
 * before it writes.
 */
#include "engine/prefs/player_prefs.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/fs/durable_file.h"
#include "platform/fs/keep_aside.h"
#include "platform/fs/read_file.h"
#include "platform/text/utf8.h"

namespace cairn::engine {
namespace {

void RequireText(std::string_view what, std::string_view text) {
  if (!utf8::IsWellFormed(text)) {
    throw std::invalid_argument("a player preference " + std::string(what) + " must be well-formed UTF-8");
  }
}

// Returns null both for a missing key and for a value of another type, which is how the getters
// come to treat the two alike. The pointer leads into the map, so it must not be kept past a
// change to that key.
template <typename T>
const T* Find(const PrefValues& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

PlayerPrefs::PlayerPrefs(EngineLog& log) : log_(log) {}

PlayerPrefs::PlayerPrefs(EngineLog& log, std::filesystem::path file) : log_(log), file_(std::move(file)) { Load(); }

void PlayerPrefs::Load() {
  FileRead read = ReadRegularFile(file_, kMaxPrefsDocumentBytes);
  // A missing file is a normal first start: nothing is logged and saving stays allowed.
  if (read.Missing) return;
  std::string problem = std::move(read.Problem);
  if (read.Content) {
    try {
      // ReadPrefsDocument gives a complete map or throws, so a damaged document leaves values_
      // empty, not half filled. Assigning directly, without Set, also keeps changed_ false after a
      // load.
      values_ = ReadPrefsDocument(*read.Content);
      return;
    } catch (const PrefsDocumentError& e) {
      problem = e.what();
    }
  }
  std::string error;
  keptAside_ = KeepFileAside(file_, error);
  if (keptAside_) {
    log_.LogError("The player preferences " + file_.string() + " cannot be used (" + problem + "); kept as " +
                  keptAside_->string() + ", starting with none");
  } else {
    blocked_ = true;
    log_.LogError("The player preferences " + file_.string() + " cannot be used (" + problem + ") and " + error +
                  "; starting with none, and they will not be saved");
  }
}

void PlayerPrefs::Set(std::string_view key, PrefValue value) {
  RequireText("key", key);
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return;
  } else {
    it->second = std::move(value);
  }
  changed_ = true;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  // Set checks only the key, so the text is checked here. Ill-formed text would otherwise make the
  // JSON dump throw during Save, which catches only DurableWriteError.
  RequireText("text", value);
  Set(key, std::string(value));
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* value = Find<std::int32_t>(values_, key);
  return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  const auto* value = Find<float>(values_, key);
  return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = Find<std::string>(values_, key);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  changed_ = true;
}

void PlayerPrefs::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  changed_ = true;
}

bool PlayerPrefs::Save() {
  if (file_.empty()) {
    changed_ = false;
    return true;
  }
  if (blocked_) {
    log_.LogError("The player preferences are not saved: " + file_.string() +
                  " could not be read or moved aside, and saving would replace it");
    return false;
  }
  try {
    std::error_code ec;
    // An error here is dropped because the write that follows decides the outcome.
    std::filesystem::create_directories(file_.parent_path(), ec);
    WriteFileAtomically(file_, WritePrefsDocument(values_));
  } catch (const DurableWriteError& e) {
    log_.LogError(std::string("The player preferences are not saved: ") + e.what() +
                  (e.Replaced() ? "; the new file is in place but may not survive a power cut"
                                : "; the file keeps what the last save wrote"));
    // changed_ is left as it was, even when the new file is already in place, so SaveIfChanged
    // tries again.
    return false;
  }
  changed_ = false;
  return true;
}

bool PlayerPrefs::SaveIfChanged() { return !changed_ || Save(); }

}  // namespace cairn::engine
