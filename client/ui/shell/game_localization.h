#pragma once
// The interface's texts by key in the current language: the world's one table, loaded from the
// language's document, switched on request, and announced to the labels after every load.
//
//   auto& texts = GameLocalization::Of(world);
//   texts.Localize("ok_key");                              // "OK", or "#ok_key" when it has no text
//   std::string text;
//   if (texts.TryLocalize("tip_key", text)) Show(text);    // plain lookup: loads nothing, logs nothing
//   texts.LocalizeFormat("level_key", {FormatArg(3)});      // "Level 3"
//   texts.ChangeLanguage(GameLocalization::LanguageType::ru);
//
// Documents: until the game core has finished start-up they come from the app's own resources
// at "Localization/" + the language's name ("Localization/zh_CN"); afterwards from the client's
// resource manager by the bare name, which looks in downloaded content first. At first use the
// stored language is loaded, and when GameCoreInitializeEvent comes it is loaded once more, so
// that downloaded texts take over. A document that is missing, or that is not a JSON object of
// strings (language_document.h), changes nothing: the table and language in effect stay, and a
// refused one is logged as an error naming the language and where it came from.
//
// The stored language is the settings' (SetStoredLanguageReader; by default the applied
// "LanguageNumber" preference, or the device's default language when there is none). A stored
// number that names none of the sixteen languages, as damaged or newer preferences may hold,
// reads as the device's default language.
//
// Texts used as formats go through the composite formatter: a format that cannot be filled
// (placeholders beyond the arguments, malformed braces) shows unfilled and is logged once per
// key. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/shell/language_document.h"
#include "engine/scene/signal.h"
#include "platform/text/composite_format.h"

namespace cairn::engine {
class World;
enum class SystemLanguage : std::uint8_t;
}  // namespace cairn::engine

namespace cairn::ui {

class GameLocalization {
 public:
  // The value's name is also its document's name.
  enum class LanguageType : std::int32_t {
    en = 0, es = 1, pt = 2, ru = 3, it = 4, fr = 5, pl = 6, ja = 7,
    ko = 8, zh_CN = 9, zh_TW = 10, th = 11, vi = 12, hi = 13, id = 14, tr = 15,
  };
  static constexpr int kLanguageCount = 16;
  static const std::array<LanguageType, kLanguageCount>& AllLanguageTypes();
  static std::string_view LanguageName(LanguageType language);
  // The language of a stored number (truncated toward zero), or none outside the sixteen.
  static std::optional<LanguageType> LanguageFromNumber(float number);

  // First use: loads the stored language (see above).
  explicit GameLocalization(engine::World& world);
  ~GameLocalization();
  GameLocalization(const GameLocalization&) = delete;
  GameLocalization& operator=(const GameLocalization&) = delete;
  static GameLocalization& Of(engine::World& world);

  // The text of the key, or "#" + key when the key is empty, absent or its text empty. With no
  // table loaded yet it first loads the stored language and logs the warning
  // "Localization is not initializaed! " + key.
  std::string Localize(std::string_view key);
  std::string TryLocalize(std::string_view key) { return Localize(key); }
  // True with the stored text (also an empty one) when the table has the key.
  bool TryLocalize(std::string_view key, std::string& text) const;
  // The key is not empty, present and its text not empty.
  bool HasLocalization(std::string_view key) const;
  bool IsInitialized() const { return loaded_; }

  // Loads the language's document from where documents come now (see above).
  void Initialize(LanguageType language);
  // Replaces the table with the document's texts; false (nothing changed, no notification) when
  // the document is missing or refused. place names where it came from, for the log.
  bool Initialize(LanguageType language, const std::string* document, std::string_view place);
  void ChangeLanguage(LanguageType language) { Initialize(language); }
  // The table as given (start-up tools and tests); the notification follows.
  void SetTexts(LanguageType language, LanguageTexts texts);

  LanguageType CurrentLanguage() const { return currentLanguage_; }
  // Where the table in effect came from ("Localization/ru", "the resource manager's ru"); empty
  // before the first load and for a table given with SetTexts.
  const std::string& TableSource() const { return tableSource_; }
  void SetCurrentLanguage(LanguageType language) { currentLanguage_ = language; }
  // Raised after every successful load, in subscription order.
  engine::Signal<>& OnLocalizationChanged() { return onLocalizationChanged_; }

  // Only en and ru are written by people; the others are machine translations.
  static bool IsMachineLocalization(LanguageType language);
  static LanguageType GetDefaultLanguage(engine::SystemLanguage systemLanguage);
  // Of the world's device.
  LanguageType GetDefaultLanguage() const;

  // Where the stored language is read (the settings store's applied value).
  void SetStoredLanguageReader(std::function<float()> reader) { storedLanguage_ = std::move(reader); }
  LanguageType StoredLanguage() const;

  // The key's text filled with the arguments (see above).
  std::string LocalizeFormat(std::string_view key, const std::vector<FormatArg>& args);
  // A format text filled, logged under the key once when it cannot be.
  std::string Format(std::string_view key, std::string_view format, const std::vector<FormatArg>& args);

 private:
  struct InitializeHandler;
  void SubscribeToCoreStart();
  void Apply(LanguageType language, LanguageTexts texts, std::string source);

  engine::World& world_;
  LanguageType currentLanguage_ = LanguageType::en;
  bool loaded_ = false;
  LanguageTexts texts_;
  std::string tableSource_;
  std::set<std::string, std::less<>> reported_;
  engine::Signal<> onLocalizationChanged_;
  std::function<float()> storedLanguage_;
  LanguageType rememberedLanguage_ = LanguageType::en;
  // Held here for the life of the table: the event bridge holds its subscribers weakly.
  std::unique_ptr<InitializeHandler> initializeHandler_;
};

}  // namespace cairn::ui
