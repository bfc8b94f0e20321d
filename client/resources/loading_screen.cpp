/*
 * Builds the loading scene's objects and runs the small views on them. BuildLoadingScene creates
 * the canvas, hands each view raw pointers to the images and labels it writes to, and gives the
 * tips view to the SceneLoader. From then on the views pull their data themselves: the bar and
 * status line every frame, the version at start, the time of day when enabled. The tips view waits
 * for a call of Draw. Views skip a target pointer that is null, and those that need the game core
 * or its logic cope with its absence.
 */
#include "client/resources/loading_screen.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/boot/config.h"
#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/news_ui.h"
#include "client/ui/template_parts.h"
#include "core/executors/command_executor_base.h"
#include "engine/app/application.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/loader_tips_module_cmd.h"
#include "logic/commands/members/time_of_day_module_cmd.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/time_of_day_module.h"
#include "logic/progression/loader_tips_module.h"

namespace cairn {
namespace {

using engine::Image;
using engine::RectTransform;
using engine::Text;

// An image of the app's resources or of the game's bundles, or none.
std::shared_ptr<const engine::Sprite> LoadSprite(engine::World& world, const std::string& name) {
  // An empty name means that no picture is wanted, so it gives null without a lookup.
  if (name.empty()) return nullptr;
  if (GameCore* core = GameCore::Instance(world)) {
    // Once the core offers a ResourceManager its answer is final: a name it does not find is not
    // tried in the app's resources. Those serve only while there is no core or no such service.
    if (auto resources = core->GetService<ResourceManager>()) return resources->TryLoad<engine::Sprite>(name);
  }
  return world.App().Resources().Load<engine::Sprite>(name);
}

// Pads to at least two digits: 7 gives "07", 12 stays "12". The buffer holds the longest 32-bit
// value, ten digits and the terminator.
std::string TwoDigits(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u", value);
  return text;
}

}  // namespace

namespace loading {

void LoadingProgress::Update() {
  if (_progressImage == nullptr) return;
  // The bar shows at most a full bar, though the scene's share may add up past 1.
  const double progress = SceneLoader::LoadingProgress(GetWorld());
  _progressImage->SetFillAmount(static_cast<float>(std::clamp(progress, 0.0, 1.0)));
}

void LoadingInfo::Update() {
  if (_loadingInfo == nullptr) return;
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  // The core's message is shown only between its creation and the end of its start-up. With no
  // core at all the line already shows the loader's text.
  _loadingInfo->SetText(core != nullptr && !core->IsInitialized() ? core->StatusMessage()
                                                                  : SceneLoader::LoadingStatusText(world));
}

// The label is written here and not refreshed, so a config that is set later does not add the
// suffix. Without a core or config the plain version is shown.
void ApplicationVersion::Start() {
  if (_version == nullptr) return;
  engine::World& world = GetWorld();
  std::string text = "v." + world.App().Version();
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->GetConfig() && core->GetConfig()->Env() == Config::Environment::Staging) {
    text += " Staging";
  }
  _version->SetText(std::move(text));
}

// Reads the clock once per enabling; the text does not tick while the view stays enabled. Without
// logic the picture and text stay as they were.
void TimeOfDayLoaderView::OnEnable() {
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  if (commands == nullptr) return;  // no logic to read yet
  const TimeOfDay tod = MemberOf<TimeOfDayModuleCmd>(*commands)->GetTimeOfDay();
  const TimeOfDayModuleState& clock = MemberOf<TimeOfDayModuleCmd>(*commands)->GetTime();
  Image* picture = nullptr;
  switch (tod) {
    case TimeOfDay::Night:
      picture = _night;
      break;
    case TimeOfDay::Morning:
      picture = _morning;
      break;
    case TimeOfDay::Afternoon:
      picture = _afternoon;
      break;
    case TimeOfDay::Evening:
      picture = _evening;
      break;
    default:
      // Thrown before anything on screen has changed. A time of day added to the enum needs its
      // own case above and a picture to copy from.
      throw std::out_of_range("tod");
  }
  if (_timeofDayImage != nullptr && picture != nullptr) {
    // Sprite and colour are copied together, because the pictures built below differ only in
    // colour.
    _timeofDayImage->SetSprite(picture->GetSprite());
    _timeofDayImage->SetColor(picture->GetColor());
  }
  if (_time == nullptr) return;
  // The localisation key is built from what EnumName returns, so renaming a value changes the text
  // that is looked up. A value without a name would give the bare "_key".
  const std::string key = std::string(EnumName(tod).value_or("")) + "_key";
  _time->SetText(ui::GameLocalization::Of(world).Localize(key) + ", " + TwoDigits(clock.Hours) + ":" +
                 TwoDigits(clock.Minutes));
}

// The view must be active before this is called, else nothing is drawn and no tip is picked. A
// null location stands for the global map. The name and banner come first because they need no
// logic, while the tip does.
void LoaderTipsView::Draw(const Location* location) {
  if (!IsActiveAndEnabled()) return;
  engine::World& world = GetWorld();
  ui::GameLocalization& texts = ui::GameLocalization::Of(world);
  if (location != nullptr) {
    if (_locationNameText != nullptr) _locationNameText->SetText(texts.Localize(location->GetNameKey()));
    // Without an override icon the banner keeps the look it had, at first the flat colour it was
    // built with.
    if (_locationBanner != nullptr && !location->LoaderBannerOverrideIcon.empty()) {
      _locationBanner->SetSprite(LoadSprite(world, location->LoaderBannerOverrideIcon));
    }
  } else if (_locationNameText != nullptr) {
    _locationNameText->SetText(texts.Localize("global_map_key"));
  }
  Commands* commands = reach::Facade(world);
  if (commands == nullptr) return;
  // Stored before the null check, so a draw that finds no tip also clears the previous one and
  // GetMinLoadTime falls back to 0. The view does not own the tip.
  _loaderTip = MemberOf<LoaderTipsModuleCmd>(*commands).GetRandomTip();
  // Definitions without tips give none: the screen then shows no tip and holds for no time.
  if (_loaderTip == nullptr) return;
  if (_tipIcon != nullptr) {
    _tipIcon->SetSprite(LoadSprite(world, _loaderTip->Icon));
    _tipIcon->SetEnabled(true);
  }
  if (_tipTitle != nullptr) _tipTitle->SetText(texts.Localize(_loaderTip->GetNameKey()));
  if (_tipDescription != nullptr) _tipDescription->SetText(texts.Localize(_loaderTip->GetDescriptionKey()));
}

// A tip drawn earlier stops counting as soon as the view is inactive: with a MinLoaderTime of 3
// this gives 3 while active and 0 after.
float LoaderTipsView::GetMinLoadTime() const {
  return IsActiveAndEnabled() && _loaderTip != nullptr ? _loaderTip->MinLoaderTime : 0.0f;
}

}  // namespace loading

namespace {

constexpr engine::Color kBackground{0.09f, 0.13f, 0.18f, 1.0f};
constexpr engine::Color kBarBack{0.2f, 0.24f, 0.3f, 1.0f};
constexpr engine::Color kBarFill{0.95f, 0.68f, 0.22f, 1.0f};
// The alpha below 1 lets a little of the background through the tip panel.
constexpr engine::Color kPanel{0.14f, 0.19f, 0.25f, 0.92f};
constexpr engine::Color kBanner{0.2f, 0.42f, 0.5f, 1.0f};
constexpr engine::Color kDim{0.78f, 0.82f, 0.87f, 1.0f};

// Adds the image to the rect's own object, which keeps ownership; callers hold only the reference.
// Raycasts are off because these images are decoration and should not catch touches.
Image& Filled(RectTransform& rect, engine::Color color) {
  Image& image = rect.GetGameObject().AddComponent<Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// The text sits on the rect's own object too, so a view component can share that object with its
// label, as the status line and version do.
Text& Label(RectTransform& rect, int size, engine::TextAnchor alignment, engine::Color color) {
  Text& label = rect.GetGameObject().AddComponent<Text>();
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  label.SetColor(color);
  label.SetRaycastTarget(false);
  return label;
}

// Children are created from back to front, the background first and the news panel last, so moving
// a block can change what covers what. The pointers stored in the views refer to components of
// this same scene.
void BuildLoadingScene(engine::World& world) {
  engine::GameObject& root = world.CreateObject("LoadingCanvas");
  RectTransform& rootRect = root.AddComponent<RectTransform>();
  root.AddComponent<engine::Canvas>();
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  // Match 0 scales by width alone: a screen 1440 wide gives 1440 / 1080 = 1.33, so the 900-unit
  // bar spans 1200 pixels whatever the height.
  scaler.SetMatchWidthOrHeight(0);

  Filled(ui::Stretched(rootRect, "Background"), kBackground);

  // The tip: the location's name over its banner, the tip's icon, title and description.
  RectTransform& tips = ui::Anchored(rootRect, "LoaderTipsView", {0.5f, 0.5f}, {0, 120}, {940, 900});
  Filled(tips, kPanel);
  auto& tipsView = tips.GetGameObject().AddComponent<loading::LoaderTipsView>();
  tipsView._locationBanner =
      &Filled(ui::Anchored(tips, "LocationBanner", {0.5f, 1}, {0, -30}, {880, 300}), kBanner);
  tipsView._locationNameText = &Label(ui::Anchored(tips, "LocationName", {0.5f, 1}, {0, -130}, {880, 100}), 60,
                                      engine::TextAnchor::MiddleCenter, engine::Color::White());
  tipsView._locationNameText->SetFontStyle(engine::FontStyle::Bold);
  Image& icon = Filled(ui::Anchored(tips, "TipIcon", {0, 1}, {40, -380}, {180, 180}), kBarFill);
  // Disabled until Draw has a tip to show, else a bare coloured square would stand in the panel.
  icon.SetEnabled(false);
  tipsView._tipIcon = &icon;
  tipsView._tipTitle = &Label(ui::Anchored(tips, "TipTitle", {0, 1}, {250, -380}, {650, 180}), 46,
                              engine::TextAnchor::MiddleLeft, engine::Color::White());
  tipsView._tipDescription =
      &Label(ui::Anchored(tips, "TipDescription", {0.5f, 0}, {0, 40}, {860, 280}), 38,
             engine::TextAnchor::UpperCenter, kDim);
  // Shown once the game core is up (the loader activates it).
  tips.GetGameObject().SetActive(false);

  // The time of day, top right.
  RectTransform& time = ui::Anchored(rootRect, "TimeOfDayLoaderView", {1, 1}, {-40, -140}, {420, 110});
  auto& timeView = time.GetGameObject().AddComponent<loading::TimeOfDayLoaderView>();
  // Makes one inactive colour holder. It is never drawn itself; OnEnable copies its sprite and
  // colour into TimeOfDayImage, which has the same place and size.
  const auto picture = [&](const char* name, engine::Color color) {
    Image& image = Filled(ui::Anchored(time, name, {0, 0.5f}, {0, 0}, {90, 90}), color);
    image.GetGameObject().SetActive(false);  // pictures to copy from
    return &image;
  };
  timeView._afternoon = picture("Afternoon", {1.0f, 0.84f, 0.3f, 1});
  timeView._morning = picture("Morning", {1.0f, 0.62f, 0.42f, 1});
  timeView._evening = picture("Evening", {0.78f, 0.4f, 0.55f, 1});
  timeView._night = picture("Night", {0.35f, 0.42f, 0.75f, 1});
  timeView._timeofDayImage = &Filled(ui::Anchored(time, "TimeOfDayImage", {0, 0.5f}, {0, 0}, {90, 90}), kDim);
  timeView._time =
      &Label(ui::Anchored(time, "Time", {1, 0.5f}, {0, 0}, {310, 90}), 36, engine::TextAnchor::MiddleRight,
             engine::Color::White());

  // The bar and the status line under it.
  RectTransform& bar = ui::Anchored(rootRect, "LoadingProgress", {0.5f, 0}, {0, 330}, {900, 44});
  Filled(bar, kBarBack);
  auto& progress = bar.GetGameObject().AddComponent<loading::LoadingProgress>();
  Image& fillImage = Filled(ui::Stretched(bar, "Fill"), kBarFill);
  // The filled type draws only a share of the image's width, so the rect never needs resizing: an
  // amount of 0.25 shows 225 of the bar's 900 units. It starts at 0 so that no full bar shows
  // before the first Update.
  fillImage.SetType(Image::Type::Filled);
  fillImage.SetFillMethod(Image::FillMethod::Horizontal);
  fillImage.SetFillOrigin(0);
  fillImage.SetFillAmount(0);
  progress._progressImage = &fillImage;

  RectTransform& info = ui::Anchored(rootRect, "LoadingInfo", {0.5f, 0}, {0, 240}, {900, 70});
  info.GetGameObject().AddComponent<loading::LoadingInfo>()._loadingInfo =
      &Label(info, 40, engine::TextAnchor::MiddleCenter, kDim);

  RectTransform& version = ui::Anchored(rootRect, "ApplicationVersion", {1, 0}, {-30, 90}, {400, 50});
  version.GetGameObject().AddComponent<loading::ApplicationVersion>()._version =
      &Label(version, 30, engine::TextAnchor::MiddleRight, kDim);

  // The news of this app run, over the rest; the loader waits while it is open.
  ui::BuildNewsPanel(rootRect);

  // The loader comes last because it needs the finished tips view. It gets a direct pointer, as
  // that view's object is inactive at this point and the loader is what activates it.
  engine::GameObject& loader = world.CreateObject("SceneLoader");
  loader.AddComponent<SceneLoader>().SetTipsView(&tipsView);
}

}  // namespace

// Only hands over the build function; no object of the scene is created here.
void RegisterLoadingScene(engine::World& world) {
  world.RegisterScene(std::string(SceneNames::LoadingScene), BuildLoadingScene);
}

}  // namespace cairn
