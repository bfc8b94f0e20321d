#pragma once
// What the application knows of the device it runs on: the fixed facts (model, system, memory,
// language, identifier), the screen and the quality level. The facts are given when the
// application is made (read from the machine in the main job, fixed in tests); the screen and
// the quality level change while it runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/shapes.h"

namespace cairn::engine {

// The languages a device's system may be set to, as far as the game tells them apart.
enum class SystemLanguage : std::uint8_t {
  Unknown,
  Arabic,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
};
std::string_view SystemLanguageName(SystemLanguage language);

// The language of a POSIX locale name ("ru_RU.UTF-8", "pt_BR", "zh_TW", "C"): its language
// code, and for Chinese its region or script. Unknown for anything else.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

struct DeviceInfo {
  std::string Model;             // "the device model"
  std::string OperatingSystem;   // a readable description of the system and its version
  std::string ProcessorType;
  int SystemMemoryMb = 0;
  int GraphicsShaderLevel = 0;   // 0: no graphics device
  int ApiLevel = 0;              // the system's API level; 0 off Android
  SystemLanguage Language = SystemLanguage::English;
  std::string UniqueIdentifier;  // stable for the installation
};

enum class ScreenOrientation : std::uint8_t { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenSettings {
  int Width = 1080;
  int Height = 1920;
  std::optional<Rect> SafeArea;  // the whole screen when absent
  ScreenOrientation Orientation = ScreenOrientation::Portrait;
  float Dpi = 0.0f;              // 0: unknown
  int RefreshRate = 60;
};

// The screen in pixels, with the origin at the bottom left. The platform (or a test) changes
// it when the device rotates or the window is resized; scene code reads it each frame.
class Screen {
 public:
  // Screen sleep settings: never dim, or leave it to the system.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  explicit Screen(const ScreenSettings& settings);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The part of the screen not covered by notches and rounded corners.
  Rect SafeArea() const { return safeArea_; }
  ScreenOrientation Orientation() const { return orientation_; }
  float Dpi() const { return dpi_; }
  int RefreshRate() const { return refreshRate_; }

  // kNeverSleep, kSystemSetting or a number of seconds.
  int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

  // The platform's side. A size below 1 pixel is refused with std::invalid_argument; a new size
  // resets the safe area to the whole screen.
  void SetSize(int width, int height);
  void SetSafeArea(Rect area) { safeArea_ = area; }
  void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

 private:
  int width_;
  int height_;
  Rect safeArea_;
  ScreenOrientation orientation_;
  float dpi_;
  int refreshRate_;
  int sleepTimeout_ = kSystemSetting;
};

// The rendering quality level, 0 (lowest) to LevelCount() - 1. What each level contains is
// the renderer's business; the game only picks one.
class QualitySettings {
 public:
  // Throws std::invalid_argument for fewer than one level.
  QualitySettings(int levelCount, int level);

  int Level() const { return level_; }
  int LevelCount() const { return levelCount_; }
  // Clamped into the levels there are.
  void SetLevel(int level);

 private:
  int levelCount_;
  int level_;
};

}  // namespace cairn::engine
