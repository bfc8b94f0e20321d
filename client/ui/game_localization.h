#pragma once
// Localised texts by key, the world's. Until the game's localisation documents arrive this is a
// small key-to-text table that tests and start-up fill; a missing or empty text shows as "#" +
// key. Texts used as formats go through the composite formatter: a format that cannot be filled
// (placeholders beyond the arguments, malformed braces) shows unfilled and is logged once per key.
//
//   auto& texts = GameLocalization::Of(world);
//   texts.SetLanguage("en", {{"yes_key", "Yes"}});
//   texts.Localize("yes_key");                          // "Yes"
//   texts.LocalizeFormat("level_key", {FormatArg(3)});   // "Level 3"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/signal.h"
#include "platform/text/composite_format.h"

namespace cairn::engine {
class World;
}

namespace cairn::ui {

class GameLocalization {
 public:
  explicit GameLocalization(engine::World& world) : world_(world) {}
  static GameLocalization& Of(engine::World& world);

  // The text of the key, or "#" + key when it has none or an empty one.
  std::string Localize(std::string_view key) const;
  // False (and text untouched) when the key has no text or an empty one.
  bool TryLocalize(std::string_view key, std::string& text) const;
  // The key's text filled with the arguments (see above).
  std::string LocalizeFormat(std::string_view key, const std::vector<FormatArg>& args);
  // A format text filled, logged under the key once when it cannot be.
  std::string Format(std::string_view key, std::string_view format, const std::vector<FormatArg>& args);

  const std::string& Language() const { return language_; }
  // Replaces the table; the language-changed notification follows.
  void SetLanguage(std::string language, std::map<std::string, std::string, std::less<>> texts);
  engine::Signal<>& LanguageChanged() { return languageChanged_; }

 private:
  engine::World& world_;
  std::string language_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::set<std::string, std::less<>> reported_;
  engine::Signal<> languageChanged_;
};

}  // namespace cairn::ui
