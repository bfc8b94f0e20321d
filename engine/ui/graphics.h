#pragma once
// What a canvas shows: graphics. Each is a behaviour on a UI element with a colour and a switch
// saying whether pointer rays stop on it (a ray-cast target). Images show a sprite (an override
// sprite, when set, takes its place), simply, sliced, tiled or filled a part of the way by one
// of several methods; raw images show a texture. Texts are laid out by engine/text's
// TextGenerator in their rectangle, one generator per world.
//
// Graphics, texts included, are colour targets for tweens; images are fill targets too.

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/scene/component.h"
#include "engine/text/text_generator.h"
#include "engine/tween/tween_targets.h"
#include "engine/ui/layout_source.h"

namespace cairn::engine {

class Canvas;
class Material;
class RectTransform;
class RenderTexture;
class Sprite;
class Texture2D;

class Graphic : public Behaviour, public ColorTarget, public LayoutSource {
 public:
  Color GetColor() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }
  // The material it is drawn with, which records the named values a shader would read; made on
  // first use. A copy of the graphic shares it, as a template's instances share theirs.
  Material& GetMaterial();
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The rectangle of its object (every graphic has one; added when missing).
  RectTransform& Rect() const;
  // The nearest canvas at or above its object, or null.
  Canvas* GetCanvas() const;
  // Whether a pointer at the screen point lands on it: within its rectangle.
  virtual bool Raycast(Vector2 screenPoint) const;

  // Layout's view of the graphic: no minimum, its natural size (0 where it has none).
  float MinWidth() const override { return 0.0f; }
  float MinHeight() const override { return 0.0f; }
  float PreferredWidth() const override { return 0.0f; }
  float PreferredHeight() const override { return 0.0f; }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  void Awake() override;
  // What it asks of a layout may have changed: its layout root is rebuilt in the next layout
  // phase.
  void LayoutInputChanged();

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
};

class Image final : public Graphic, public FillTarget {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Where a fill starts: for horizontal fills left (0) or right (1), for vertical ones bottom
  // (0) or top (1), for radial ones the corner or edge counted from the bottom (left) on.
  Image() = default;
  Image(const Image&) = default;

  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    LayoutInputChanged();
  }
  const std::shared_ptr<const Sprite>& OverrideSprite() const { return override_; }
  void SetOverrideSprite(std::shared_ptr<const Sprite> sprite) {
    override_ = std::move(sprite);
    LayoutInputChanged();
  }
  // The override sprite when set, else the sprite.
  const std::shared_ptr<const Sprite>& ActiveSprite() const { return override_ ? override_ : sprite_; }

  Type GetType() const { return type_; }
  void SetType(Type type) {
    type_ = type;
    LayoutInputChanged();
  }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool clockwise) { clockwise_ = clockwise; }
  // Clamped to 0..1.
  float GetFillAmount() const override { return fill_; }
  void SetFillAmount(float amount) override;
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

  // The part of its rectangle (in its own space) the picture covers: all of it, or with the
  // aspect preserved the largest rectangle of the sprite's aspect inside it, kept about the
  // pivot.
  engine::Rect DrawnRect() const;
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  std::shared_ptr<const Sprite> override_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool clockwise_ = true;
  float fill_ = 1.0f;
  bool preserveAspect_ = false;
};

class RawImage final : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage&) = default;

  const std::shared_ptr<const Texture2D>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<const Texture2D> texture) {
    texture_ = std::move(texture);
    LayoutInputChanged();
  }
  // A camera's target shown in place of the texture (a live preview); null for none.
  const std::shared_ptr<const RenderTexture>& GetRenderTexture() const { return renderTexture_; }
  void SetRenderTexture(std::shared_ptr<const RenderTexture> texture) {
    renderTexture_ = std::move(texture);
    LayoutInputChanged();
  }
  // The part of the texture shown, in fractions of it.
  engine::Rect UvRect() const { return uv_; }
  void SetUvRect(engine::Rect uv) {
    uv_ = uv;
    LayoutInputChanged();
  }
  void SetNativeSize();

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  std::shared_ptr<const Texture2D> texture_;
  std::shared_ptr<const RenderTexture> renderTexture_;
  engine::Rect uv_{0.0f, 0.0f, 1.0f, 1.0f};
};

class Text final : public Graphic {
 public:
  Text() = default;
  Text(const Text&) = default;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    LayoutInputChanged();
  }
  int FontSize() const { return settings_.FontSize; }
  void SetFontSize(int size) {
    settings_.FontSize = size;
    LayoutInputChanged();
  }
  FontStyle GetFontStyle() const { return settings_.Style; }
  void SetFontStyle(FontStyle style) {
    settings_.Style = style;
    LayoutInputChanged();
  }
  float LineSpacing() const { return settings_.LineSpacing; }
  void SetLineSpacing(float spacing) {
    settings_.LineSpacing = spacing;
    LayoutInputChanged();
  }
  TextAnchor Alignment() const { return settings_.Alignment; }
  void SetAlignment(TextAnchor anchor) {
    settings_.Alignment = anchor;
    LayoutInputChanged();
  }
  HorizontalWrapMode HorizontalOverflow() const { return settings_.HorizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) {
    settings_.HorizontalOverflow = mode;
    LayoutInputChanged();
  }
  VerticalWrapMode VerticalOverflow() const { return settings_.VerticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode) {
    settings_.VerticalOverflow = mode;
    LayoutInputChanged();
  }
  bool ResizeTextForBestFit() const { return settings_.ResizeTextForBestFit; }
  void SetResizeTextForBestFit(bool value) {
    settings_.ResizeTextForBestFit = value;
    LayoutInputChanged();
  }
  int ResizeTextMinSize() const { return settings_.ResizeTextMinSize; }
  void SetResizeTextMinSize(int size) {
    settings_.ResizeTextMinSize = size;
    LayoutInputChanged();
  }
  int ResizeTextMaxSize() const { return settings_.ResizeTextMaxSize; }
  void SetResizeTextMaxSize(int size) {
    settings_.ResizeTextMaxSize = size;
    LayoutInputChanged();
  }
  // Whether its text's tags (rich_text.h) style it rather than show as text; on by default.
  bool SupportRichText() const { return richText_; }
  void SetSupportRichText(bool value) {
    richText_ = value;
    LayoutInputChanged();
  }
  // What is laid out: the text without its tags when rich text is on.
  std::string ShownText() const;
  // Whether its tags change sizes within it: it is then measured run by run, unwrapped.
  bool HasSizedRuns() const;

  // The generator's settings for a box of the given extents (its own rectangle by default).
  TextSettings GenerationSettings(Vector2 extents) const;
  TextSettings GenerationSettings() const;
  // The shown text laid out in its rectangle now.
  TextLayout Layout() const;
  // The size the text is drawn at (best fit's choice when on).
  int CachedFontSize() const;

  // Unwrapped width; height wrapped in its rectangle's width (unwrapped with sized runs).
  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  std::string text_;
  TextSettings settings_;
  bool richText_ = true;
};

// The world's text generator, on the installed fonts, made on first use.
TextGenerator& UiTextGenerator(World& world);

}  // namespace cairn::engine
