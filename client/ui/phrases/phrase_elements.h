#pragma once
// The speech bubbles a phrase shower shows its phrases in, one phrase each: a flat HUD bubble
// with an optional item icon (PhraseElement2D) and a bubble in the world over a character
// (PhraseElement3D). A bubble is busy exactly while its object is active: it opens, fades its
// text in, holds it for the phrase's duration, fades out and switches itself off, which frees it.
// With the default durations a flat bubble is seen for 0.5 + 3 + 0.5 s, a world bubble for
// 0.5 + 0.5 + 3 + 0.5 s. Every tween of a bubble is tagged with it, so a new Show stops the old
// chain. BgReSizer sizes a flat background to the content laid out in it, after every frame.
// Main thread only.

#include <memory>
#include <vector>

#include "client/ui/hud/dialogue_view.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
class GameItemDef;
namespace engine {
class ContentSizeFitter;
class GameObject;
class Image;
class RectTransform;
class RichTextMesh;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class PhraseElementBase : public engine::Behaviour {
 public:
  bool IsBusy() const;
  // A new stacking height (the point's y, local to the shower).
  virtual void DoUp(engine::Vector2 upPosition, float duration) = 0;
  virtual void Show(const PhraseShowData& data) = 0;
  // How far the bubble rose to fit a tall text.
  virtual float YSizeDelta() const = 0;
  virtual float GetSizeY() const = 0;

 protected:
  PhraseElementBase() = default;
  PhraseElementBase(const PhraseElementBase& original) = default;
  // Stops every tween of this bubble.
  void KillTweens();
};

class PhraseElement2D final : public PhraseElementBase {
 public:
  PhraseElement2D() = default;
  PhraseElement2D(const PhraseElement2D& original) = default;

  void DoUp(engine::Vector2 upPosition, float duration) override;
  void Show(const PhraseShowData& data) override;
  float YSizeDelta() const override { return 0.0f; }
  float GetSizeY() const override { return 0.0f; }
  // Sets only the chosen coordinates of the local position.
  void ChangePosition(engine::Vector3 newPosition, bool newX = false, bool newY = false);
  // No item, or an item without an icon: no icon.
  void SetupIcon(const GameItemDef* item);

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::GameObject> _bg;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::ContentSizeFitter> _sizeFitter;
  engine::Color _color = engine::Color::White();

 private:
  void ApplyAlpha(float alpha);
  engine::Color _rarityColor = engine::Color::White();
  bool _iconShown = false;
};

// Sizes the world bubble's background pictures to its text: the main picture's height is the
// bubble's height.
class BGTextMeshFitter final : public engine::Behaviour {
 public:
  BGTextMeshFitter() = default;
  BGTextMeshFitter(const BGTextMeshFitter& original) = default;

  void Refresh();

  engine::Ref<engine::RichTextMesh> _text;
  std::vector<engine::Ref<engine::SpriteRenderer>> _backgrounds;
  engine::Vector2 _padding{0.3f, 0.2f};
  engine::Vector2 _minSize{1.2f, 0.6f};
  float _maxWidth = 4.0f;
};

class PhraseElement3D final : public PhraseElementBase {
 public:
  PhraseElement3D() = default;
  PhraseElement3D(const PhraseElement3D& original) = default;

  void DoUp(engine::Vector2 upPosition, float duration) override;
  void Show(const PhraseShowData& data) override;
  float YSizeDelta() const override { return _ySizeDelta; }
  float GetSizeY() const override;

  engine::Ref<engine::Transform> _bg;
  std::vector<engine::Ref<engine::SpriteRenderer>> _bgSprites;
  engine::Ref<engine::SpriteRenderer> _centerBg;
  engine::Ref<engine::SpriteRenderer> _mainBg;
  engine::Ref<engine::RichTextMesh> _textWrapper;
  engine::Ref<BGTextMeshFitter> _bgFitter;
  engine::Color _color = engine::Color::White();

 protected:
  void Awake() override;

 private:
  void FadeAll(float alpha);
  void RememberDefaultCenterSize();
  engine::Vector2 _defaultCenterBgSize;
  bool _defaultCenterBgSizeKnown = false;
  float _ySizeDelta = 0.0f;
  engine::Vector3 _l;
};

// Sizes a flat background to the active children of its content area, after every frame's
// updates; the background shows only when there is content at least one unit tall.
class BgReSizer final : public engine::Behaviour {
 public:
  BgReSizer() = default;
  BgReSizer(const BgReSizer& original) = default;

  int TargetWidth() const { return _targetWidth; }
  int TargetHeight() const { return _targetHeight; }

  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::RectTransform> _rect;
  int _defaultWidth = 30;
  int _defaultHeight = 100;
  bool _includeRectIfNoChild = false;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  int _targetWidth = 0;
  int _targetHeight = 0;
};

}  // namespace cairn::ui
