#pragma once
// The loading scene "SceneLoader", built in code (RegisterLoadingScene): a canvas with the
// loading bar (LoadingProgress: its image's fill follows SceneLoader::LoadingProgress every
// frame), the status line (LoadingInfo: the game core's start-up status while it starts, else
// SceneLoader::LoadingStatusText), the tip with the location's name and banner
// (LoaderTipsView), the time of day (TimeOfDayLoaderView: "Morning_key, 07:05" localised) and
// the version label (ApplicationVersion: "v." + the app's version, " Staging" in staging), and
// the SceneLoader component that runs the load.

#include <string>

#include "engine/scene/component.h"

namespace cairn {

class Location;
class LoaderTip;
namespace engine {
class Image;
class Text;
class World;
}  // namespace engine

// Registers "SceneLoader" with the world's scenes; once per world.
void RegisterLoadingScene(engine::World& world);

namespace loading {

class LoadingProgress final : public engine::Behaviour {
 public:
  LoadingProgress() = default;
  LoadingProgress(const LoadingProgress& original) : engine::Behaviour(original) {}
  engine::Image* _progressImage = nullptr;

 protected:
  void Update() override;
};

class LoadingInfo final : public engine::Behaviour {
 public:
  LoadingInfo() = default;
  LoadingInfo(const LoadingInfo& original) : engine::Behaviour(original) {}
  engine::Text* _loadingInfo = nullptr;

 protected:
  void Update() override;
};

class ApplicationVersion final : public engine::Behaviour {
 public:
  ApplicationVersion() = default;
  ApplicationVersion(const ApplicationVersion& original) : engine::Behaviour(original) {}
  engine::Text* _version = nullptr;

 protected:
  void Start() override;
};

class TimeOfDayLoaderView final : public engine::Behaviour {
 public:
  TimeOfDayLoaderView() = default;
  TimeOfDayLoaderView(const TimeOfDayLoaderView& original) : engine::Behaviour(original) {}
  // The pictures of the four times of day; the one of now is copied into _timeofDayImage.
  engine::Image* _afternoon = nullptr;
  engine::Image* _morning = nullptr;
  engine::Image* _evening = nullptr;
  engine::Image* _night = nullptr;
  engine::Text* _time = nullptr;
  engine::Image* _timeofDayImage = nullptr;

 protected:
  void OnEnable() override;
};

class LoaderTipsView final : public engine::Behaviour {
 public:
  LoaderTipsView() = default;
  LoaderTipsView(const LoaderTipsView& original) : engine::Behaviour(original) {}

  // Nothing while inactive. The location's name (or the global map's) and banner, then a tip
  // from the GetRandomTip command.
  void Draw(const Location* location);
  // The tip's minimum time while active, else 0.
  float GetMinLoadTime() const;
  const LoaderTip* Tip() const { return _loaderTip; }

  engine::Text* _locationNameText = nullptr;
  engine::Image* _locationBanner = nullptr;
  engine::Image* _tipIcon = nullptr;
  engine::Text* _tipTitle = nullptr;
  engine::Text* _tipDescription = nullptr;

 private:
  const LoaderTip* _loaderTip = nullptr;
};

}  // namespace loading
}  // namespace cairn
