/*
 * Keeps the list of preference keys that travel, and moves their values between the local
 * preferences and a snapshot. BuildSnapshot gathers the fixed keys and then those of the
 * providers, asked afresh on each call, and reads their local values. ApplySnapshot goes the other
 * way, merging each entry with the local value and writing only what differs. Keys should be
 * registered before either runs: a key not yet known is left out of the snapshot, and when applied
 * takes its kind from the entry.
 */
#include "client/cloud/synced_prefs.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/app/application.h"
#include "engine/engine_log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

// Keys in the order they first came, each once.
class OrderedKeys {
 public:
  void Set(const std::string& key, SyncedPrefType type) {
    // A repeated key takes the later kind but keeps its first place, so the order of the snapshot
    // stays steady.
    if (const auto found = index_.find(key); found != index_.end()) {
      keys_[found->second].second = type;
      return;
    }
    index_.emplace(key, keys_.size());
    keys_.emplace_back(key, type);
  }
  const SyncedPrefs::KeyList& Keys() const { return keys_; }

 private:
  SyncedPrefs::KeyList keys_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace

SyncedPrefs& SyncedPrefs::Of(engine::World& world) { return world.Statics().Get<SyncedPrefs>(); }

engine::PlayerPrefs& SyncedPrefs::Prefs() const { return world_->App().Prefs(); }

void SyncedPrefs::RegisterKey(std::string_view key, SyncedPrefType type) {
  if (key.empty()) return;
  for (auto& [known, kind] : fixedKeys_) {
    if (known == key) {
      kind = type;
      return;
    }
  }
  fixedKeys_.emplace_back(std::string(key), type);
}

void SyncedPrefs::RegisterProvider(Provider provider) {
  if (provider == nullptr || std::find(providers_.begin(), providers_.end(), provider) != providers_.end()) return;
  providers_.push_back(provider);
}

bool SyncedPrefs::TryGetFixedType(std::string_view key, SyncedPrefType& type) const {
  for (const auto& [known, kind] : fixedKeys_) {
    if (known == key) {
      type = kind;
      return true;
    }
  }
  // type is left untouched here; ApplySnapshot counts on that to keep the kind it took from the
  // entry.
  return false;
}

PrefsSnapshot SyncedPrefs::BuildSnapshot() const {
  OrderedKeys keys;
  // Fixed keys go in first and so lead the snapshot. A provider naming one of them changes its
  // kind in this local list only, not in the registry.
  for (const auto& [key, type] : fixedKeys_) keys.Set(key, type);
  for (const Provider provider : providers_) {
    std::optional<KeyList> given;
    try {
      given = provider(*world_);
    } catch (const std::exception&) {
      continue;  // a provider that cannot say its keys leaves only its own out
    }
    if (!given) continue;
    for (const auto& [key, type] : *given) {
      if (!key.empty()) keys.Set(key, type);
    }
  }
  const engine::PlayerPrefs& prefs = Prefs();
  PrefsSnapshot snapshot;
  for (const auto& [key, type] : keys.Keys()) {
    if (type == SyncedPrefType::String) {
      std::string text = prefs.GetString(key);
      if (!text.empty()) snapshot.entries.push_back({key, 1, std::move(text)});
    } else if (prefs.HasKey(key)) {
      const std::int32_t value = prefs.GetInt(key);
      if (value != 0) snapshot.entries.push_back({key, 0, std::to_string(value)});
    }
  }
  return snapshot;
}

int SyncedPrefs::ApplySnapshot(const std::optional<PrefsSnapshot>& snapshot) {
  if (!snapshot || snapshot->entries.empty()) return 0;
  engine::PlayerPrefs& prefs = Prefs();
  int raised = 0;
  for (const PrefsSnapshot::PrefEntry& entry : snapshot->entries) {
    if (entry.key.empty()) continue;
    try {
      SyncedPrefType type = entry.type == 1 ? SyncedPrefType::String : SyncedPrefType::Int;
      // A fixed registration overrides the kind the snapshot claims, so a registered integer is
      // not rewritten as text.
      TryGetFixedType(entry.key, type);
      if (type == SyncedPrefType::String) {
        const std::string current = prefs.GetString(entry.key);
        // The snapshot's tokens lead: "a b " from the cloud with a local "b " gives "a b ".
        // Applying the same snapshot again yields equal text and writes nothing.
        const std::string merged = PrefsSnapshot::UnionTokens(entry.value, current);
        if (merged == current) continue;
        prefs.SetString(entry.key, merged);
      } else {
        const std::int32_t current = prefs.GetInt(entry.key);
        // A cloud "3" against a local 5 stays 5; a value that does not parse counts as 0.
        const std::int32_t merged = std::max(PrefsSnapshot::ParseInt(entry.value), current);
        if (merged == current) continue;
        prefs.SetInt(entry.key, merged);
      }
      ++raised;
    } catch (const std::exception& e) {
      // The catch sits inside the loop, so keys already raised stay raised and the rest still get
      // their turn.
      world_->Log().LogWarning(std::string(LOG_PREFIX) + " Skipped key '" + entry.key + "': " + e.what());
    }
  }
  // Outside the try: an exception from Save leaves the call.
  if (raised > 0) prefs.Save();
  return raised;
}

}  // namespace cairn
