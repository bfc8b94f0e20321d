#pragma once
// Helpers of the settings, inventory and preview views: a labelled switch, the scroll fixer of a
// drop-down's list, the inertial turntable of a character preview, a camera drawn into a raw
// image, a sound source placed at the camera's height, and an animator of two material
// parameters.

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Button;
class Camera;
class Material;
class RawImage;
class Renderer;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace cairn::engine

namespace cairn {

class CharacterObject;

// A switch with a label: its knob stands second among its siblings when on, first when off.
// Its button's clicks go to its own onClick (set in the template).
class ToggleLogging final : public engine::Behaviour {
 public:
  ToggleLogging() = default;
  ToggleLogging(const ToggleLogging&) = default;

  engine::Ref<engine::Text> _value;
  engine::Ref<engine::RectTransform> _circle;
  engine::Ref<engine::Button> _button;
  engine::UiEvent<> onClick;

  void SetValue(const std::string& textValue, bool isOn);

 protected:
  void Start() override;
};

// In a drop-down's list: opens the list scrolled to the selected option.
class ScrollRectMover final : public engine::Behaviour {
 public:
  ScrollRectMover() = default;
  ScrollRectMover(const ScrollRectMover&) = default;

  engine::Ref<engine::ScrollRect> _scrollRect;
  int _value = 0;
  int _maxValue = 0;

 protected:
  void Start() override;

 private:
  async::Task<void> ScrollNextFrame();
};

// Turns its object about the vertical axis by a speed in degrees per frame that brakes by
// itself, harder above _maxSpeed.
class rotateAroundY final : public engine::Behaviour {
 public:
  rotateAroundY() = default;
  rotateAroundY(const rotateAroundY&) = default;

  float _rotateSpeed = 0.0f;
  float _deaccelerateKoeff = 3.0f;
  float _rotateSensitivity = 0.2f;
  float _maxSpeed = 20.0f;

  void SetRotateSpeed(float value) { _rotateSpeed = _rotateSensitivity * value; }

 protected:
  void LateUpdate() override;
};

// Gives its camera a new render texture of width x height (no depth buffer) that its raw image
// shows: at start when onStart is set, and at each RenderToImage. Width and height must be
// above 0.
class RenderTextureToImage final : public engine::Behaviour {
 public:
  RenderTextureToImage() = default;
  RenderTextureToImage(const RenderTextureToImage&) = default;

  bool onStart = false;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::RawImage> renderTo;
  int width = 256;
  int height = 256;

  void RenderToImage();

 protected:
  void Start() override {
    if (onStart) RenderToImage();
  }
};

// Moves its object by the top-down camera's default offset at start, so that a sound is heard
// from where the camera stands; with _useOnlyYAxis only upwards by the offset's height.
class SoundSourcePositionAdjuster final : public engine::Behaviour {
 public:
  SoundSourcePositionAdjuster() = default;
  SoundSourcePositionAdjuster(const SoundSourcePositionAdjuster&) = default;

  bool _useOnlyYAxis = false;
  std::shared_ptr<const CharacterObject> _data;

 protected:
  void Start() override;
};

// Runs the material parameter _fieldName between its limits and _fieldName2 between 1 and 0
// over _time seconds, forwards or back. The material is the renderer's shared one: every user
// of it changes.
class MoveVertexTex final : public engine::Behaviour {
 public:
  enum class State { Normal = 0 };
  MoveVertexTex() = default;
  MoveVertexTex(const MoveVertexTex&) = default;

  engine::Ref<engine::Renderer> _meshRenderer;
  std::string _fieldName;
  int _minimumValue = 0;
  int _maximumValue = 1;
  float _time = 1.0f;
  std::string _fieldName2;
  std::shared_ptr<engine::Material> _material;
  float _timer = 0.0f;
  State _state = State::Normal;
  float _currentMaximumValue = 0.0f;
  float _currentMinimumValue = 0.0f;
  float _currentMaximumValue2 = 0.0f;
  float _currentMinimumValue2 = 0.0f;
  float _currentTime = 0.0f;  // 0 until the first run

  void GoForward();
  void GoBack();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Run(float from, float to, float from2, float to2);
};

}  // namespace cairn
