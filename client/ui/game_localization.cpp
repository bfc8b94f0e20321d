/*
 * Looks up texts by key in a table that SetLanguage replaces whole, and fills those that serve as
 * formats. Localize builds on TryLocalize and LocalizeFormat on Localize, so all three agree on
 * what counts as a missing text.
 */
#include "client/ui/game_localization.h"

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "platform/text/quoted.h"

namespace cairn::ui {

GameLocalization& GameLocalization::Of(engine::World& world) { return world.Statics().Get<GameLocalization>(); }

bool GameLocalization::TryLocalize(std::string_view key, std::string& text) const {
  auto it = texts_.find(key);
  if (it == texts_.end() || it->second.empty()) return false;
  text = it->second;
  return true;
}

std::string GameLocalization::Localize(std::string_view key) const {
  std::string text;
  if (TryLocalize(key, text)) return text;
  return "#" + std::string(key);
}

std::string GameLocalization::LocalizeFormat(std::string_view key, const std::vector<FormatArg>& args) {
  return Format(key, Localize(key), args);
}

std::string GameLocalization::Format(std::string_view key, std::string_view format, const std::vector<FormatArg>& args) {
  CompositeResult result = FormatCompositeChecked(format, args);
  // The insert runs only after a failed fill, and its second member is true only for a key not yet
  // in the set, which limits the log to one line per key.
  if (!result.Ok && reported_.insert(std::string(key)).second) {
    world_.Log().Log("the localised format of " + Quoted(key) + " cannot be filled with " +
                          std::to_string(args.size()) + " arguments: " + Quoted(format));
  }
  return std::move(result.Text);
}

void GameLocalization::SetLanguage(std::string language, std::map<std::string, std::string, std::less<>> texts) {
  language_ = std::move(language);
  texts_ = std::move(texts);
  // Raised last, so that listeners reading texts already get the new table.
  languageChanged_.Raise();
}

}  // namespace cairn::ui
