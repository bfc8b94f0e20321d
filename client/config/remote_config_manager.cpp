#include "client/config/remote_config_manager.h"

#include <memory>
#include <string_view>

#include "engine/app/application.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"

namespace cairn {

std::string RemoteConfigManager::DefaultPath(std::string_view key) {
  if (key.empty()) return {};
  for (const char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return {};
  }
  return "RemoteConfig/" + std::string(key);
}

std::optional<RemoteConfigValue> RemoteConfigManager::GetValue(std::string_view key) const {
  const std::string path = DefaultPath(key);
  engine::Resources& resources = GetWorld().App().Resources();
  // A key without a bundled default has no value, as a remote service without it would answer.
  if (path.empty() || !resources.Contains(path)) return std::nullopt;
  const std::shared_ptr<engine::TextAsset> document = resources.Load<engine::TextAsset>(path);
  if (!document) return std::nullopt;
  // The file's last line end is no part of the value, as a delivered value has none.
  std::string_view text = document->Text();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return RemoteConfigValue{text};
}

}  // namespace cairn
