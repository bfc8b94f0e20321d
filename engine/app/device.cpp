/*
 * Maps locale names to a SystemLanguage, gives each language a printable name, and keeps the
 * screen size and quality level within their ranges. A locale is cut to its lower-cased language
 * code and looked up in a table; only zh takes a second step, in which a region or script picks
 * the variant. Screen and QualitySettings send their constructor arguments through their own
 * setters, so a starting size or level meets the same rule as a later one. Nothing here takes a
 * lock.
 */
#include "engine/app/device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

namespace cairn::engine {
namespace {

// Code is in lower case because the lookup compares it byte for byte with a lower-cased locale
// code. Several codes may share one language, but zh has no row: it is handled before the table is
// searched, so a row for it would never be reached.
struct LanguageCode {
  std::string_view Code;
  SystemLanguage Language;
};

// ISO 639 codes, with the older ones some systems still report (iw, in, no).
constexpr std::array<LanguageCode, 44> kLanguageCodes{{
    {"ar", SystemLanguage::Arabic},    {"bg", SystemLanguage::Bulgarian},  {"bs", SystemLanguage::SerboCroatian},
    {"ca", SystemLanguage::Catalan},   {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"de", SystemLanguage::German},    {"el", SystemLanguage::Greek},      {"en", SystemLanguage::English},
    {"es", SystemLanguage::Spanish},   {"et", SystemLanguage::Estonian},   {"fi", SystemLanguage::Finnish},
    {"fo", SystemLanguage::Faroese},   {"fr", SystemLanguage::French},     {"he", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},     {"hr", SystemLanguage::SerboCroatian}, {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"is", SystemLanguage::Icelandic},
    {"it", SystemLanguage::Italian},   {"iw", SystemLanguage::Hebrew},     {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},    {"lt", SystemLanguage::Lithuanian}, {"lv", SystemLanguage::Latvian},
    {"nb", SystemLanguage::Norwegian}, {"nl", SystemLanguage::Dutch},      {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},  {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},    {"sl", SystemLanguage::Slovenian},  {"sr", SystemLanguage::SerboCroatian},
    {"sv", SystemLanguage::Swedish},   {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Takes the piece that followed zh, in any case: "Hant" becomes "hant" and gives
// ChineseTraditional. An empty or unlisted piece gives plain Chinese, so the variant is left open
// rather than guessed.
SystemLanguage ChineseOf(std::string_view rest) {
  const std::string r = Lower(rest);
  for (std::string_view simplified : {"cn", "sg", "hans"}) {
    if (r == simplified) return SystemLanguage::ChineseSimplified;
  }
  for (std::string_view traditional : {"tw", "hk", "mo", "hant"}) {
    if (r == traditional) return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::Chinese;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  // Without a default case, a compiler can warn when a new SystemLanguage has no name here. The
  // return after the switch covers values outside the enumerators.
  switch (language) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::Arabic: return "Arabic";
    case SystemLanguage::Bulgarian: return "Bulgarian";
    case SystemLanguage::Catalan: return "Catalan";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Czech: return "Czech";
    case SystemLanguage::Danish: return "Danish";
    case SystemLanguage::Dutch: return "Dutch";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Estonian: return "Estonian";
    case SystemLanguage::Faroese: return "Faroese";
    case SystemLanguage::Finnish: return "Finnish";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Greek: return "Greek";
    case SystemLanguage::Hebrew: return "Hebrew";
    case SystemLanguage::Hindi: return "Hindi";
    case SystemLanguage::Hungarian: return "Hungarian";
    case SystemLanguage::Icelandic: return "Icelandic";
    case SystemLanguage::Indonesian: return "Indonesian";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Latvian: return "Latvian";
    case SystemLanguage::Lithuanian: return "Lithuanian";
    case SystemLanguage::Norwegian: return "Norwegian";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Romanian: return "Romanian";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::SerboCroatian: return "SerboCroatian";
    case SystemLanguage::Slovak: return "Slovak";
    case SystemLanguage::Slovenian: return "Slovenian";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Swedish: return "Swedish";
    case SystemLanguage::Thai: return "Thai";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Ukrainian: return "Ukrainian";
    case SystemLanguage::Vietnamese: return "Vietnamese";
  }
  return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; some systems write a script as a territory
  // ("zh_Hans") or as the modifier.
  const std::size_t end = locale.find_first_of("_-.@");
  // With no separator, end is npos and substr takes the whole name. "pt_BR.UTF-8" has end 2, so
  // the code is "pt".
  const std::string code = Lower(locale.substr(0, end));
  if (code == "zh") {
    std::string_view rest;
    if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
      rest = locale.substr(end + 1);
      // Only the first piece after the language counts: "zh-Hant-HK" leaves "Hant-HK", then
      // "Hant".
      rest = rest.substr(0, rest.find_first_of("_-.@"));
    } else if (const std::size_t at = locale.find('@'); at != std::string_view::npos) {
      // Reached when no territory directly follows the code, as in "zh.UTF-8@hant", where the
      // modifier "hant" decides.
      rest = locale.substr(at + 1);
    }
    return ChineseOf(rest);
  }
  // "C" and an empty locale match no row and end as Unknown.
  for (const LanguageCode& entry : kLanguageCodes) {
    if (entry.Code == code) return entry.Language;
  }
  return SystemLanguage::Unknown;
}

Screen::Screen(const ScreenSettings& settings)
    : width_(0), height_(0), orientation_(settings.Orientation), dpi_(settings.Dpi), refreshRate_(settings.RefreshRate) {
  // This has to run before the safe area is taken from the settings, because SetSize resets it;
  // the other way round a given SafeArea would be lost.
  SetSize(settings.Width, settings.Height);
  if (settings.SafeArea) safeArea_ = *settings.SafeArea;
}

void Screen::SetSize(int width, int height) {
  // The check comes before any assignment, so a refused size leaves the screen as it was.
  if (width < 1 || height < 1) {
    throw std::invalid_argument("a screen of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels has no size");
  }
  width_ = width;
  height_ = height;
  // This happens even when the size is unchanged, so a caller with a smaller safe area must call
  // SetSafeArea after each SetSize.
  safeArea_ = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

QualitySettings::QualitySettings(int levelCount, int level) : levelCount_(levelCount), level_(0) {
  // Must precede SetLevel: with a count of 0 it would clamp between 0 and -1, and std::clamp is
  // undefined when the upper bound is below the lower.
  if (levelCount < 1) throw std::invalid_argument("the renderer needs at least one quality level");
  SetLevel(level);
}

// With 4 levels, 9 becomes 3 and -1 becomes 0.
void QualitySettings::SetLevel(int level) { level_ = std::clamp(level, 0, levelCount_ - 1); }

}  // namespace cairn::engine
