/*
 * Answers what layout and drawing ask of a graphic: its natural size, the rectangle a sprite
 * covers, whether a point lands on it, and how a text is laid out. Sizes are worked out from the
 * current sprite, texture or text at each call and not stored, so the header's setters that affect
 * them only mark the layout for a rebuild. Texts are measured by one TextGenerator shared through
 * the world, except that rich text with mixed sizes is laid out run by run.
 */
#include "engine/ui/graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/material.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::engine {

// Sharing starts only once the material exists: a copy taken before the first call copies a null
// pointer, and each graphic then makes a material of its own.
Material& Graphic::GetMaterial() {
  if (!material_) material_ = std::make_shared<Material>("Default UI Material", "UI/Default");
  return *material_;
}


RectTransform& Graphic::Rect() const { return GetGameObject().GetOrAddComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(true); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  const engine::Rect r = Rect().WorldRect();
  // Edges count as inside, so a point on a shared edge lands on the front-most of the two.
  return screenPoint.x >= r.x && screenPoint.x <= r.x + r.width && screenPoint.y >= r.y &&
         screenPoint.y <= r.y + r.height;
}

// Called for its side effect: Rect() adds the RectTransform when the object has none.
void Graphic::Awake() { Rect(); }

void Graphic::LayoutInputChanged() { LayoutRebuilder::MarkForRebuild(*this); }

// ---- image ----

void Image::SetFillAmount(float amount) { fill_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

engine::Rect Image::DrawnRect() const {
  const engine::Rect r = Rect().GetRect();
  const auto& sprite = ActiveSprite();
  // Only simple and filled pictures keep the aspect; sliced and tiled ones cover the whole
  // rectangle whatever the switch says.
  if (!preserveAspect_ || !sprite || (type_ != Type::Simple && type_ != Type::Filled)) return r;
  const engine::Rect s = sprite->GetRect();
  // Keeps zero sizes out of the divisions below; an empty sprite or rectangle gives the rectangle
  // back unchanged.
  if (s.width <= 0.0f || s.height <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  const float aspect = s.width / s.height;
  engine::Rect drawn = r;
  const Vector2 pivot = Rect().Pivot();
  // The rectangle is wider than the sprite's shape, so height decides. A 200x100 sprite in a
  // 300x100 rectangle (3 > 2) is drawn 200 wide, and the spare 100 is split by the pivot: at
  // pivot.x 0.5 it starts 50 in from the left.
  if (r.width / r.height > aspect) {
    drawn.width = r.height * aspect;
    drawn.x = r.x + (r.width - drawn.width) * pivot.x;
  } else {
    // Width decides here: the same sprite in a 100x100 rectangle is drawn 50 high, and pivot.y
    // shares out the other 50.
    drawn.height = r.width / aspect;
    drawn.y = r.y + (r.height - drawn.height) * pivot.y;
  }
  return drawn;
}

void Image::SetNativeSize() {
  // Without a sprite both preferred sizes are 0, so going on would collapse the rectangle.
  if (!ActiveSprite()) return;
  RectTransform& rect = Rect();
  rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, PreferredWidth());
  rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, PreferredHeight());
}

float Image::PreferredWidth() const {
  const auto& sprite = ActiveSprite();
  return sprite ? sprite->GetRect().width : 0.0f;
}

float Image::PreferredHeight() const {
  const auto& sprite = ActiveSprite();
  return sprite ? sprite->GetRect().height : 0.0f;
}

// ---- raw image ----

void RawImage::SetNativeSize() {
  if (!texture_) return;
  RectTransform& rect = Rect();
  rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, PreferredWidth());
  rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, PreferredHeight());
}

float RawImage::PreferredWidth() const {
  // The render texture goes before the texture, and only the shown fraction counts: 256 pixels
  // with a uv width of 0.5 give 128.
  if (renderTexture_) return static_cast<float>(renderTexture_->Width()) * uv_.width;
  return texture_ ? static_cast<float>(texture_->Width()) * uv_.width : 0.0f;
}

float RawImage::PreferredHeight() const {
  if (renderTexture_) return static_cast<float>(renderTexture_->Height()) * uv_.height;
  return texture_ ? static_cast<float>(texture_->Height()) * uv_.height : 0.0f;
}

// ---- text ----

namespace {
struct UiTextGeneratorSlot {
  std::unique_ptr<TextGenerator> Generator;
};
}  // namespace

TextGenerator& UiTextGenerator(World& world) {
  auto& slot = world.Statics().Get<UiTextGeneratorSlot>();
  if (!slot.Generator) slot.Generator = std::make_unique<TextGenerator>();
  return *slot.Generator;
}

TextSettings Text::GenerationSettings(Vector2 extents) const {
  // Works on a copy, so measuring for other extents leaves the stored settings alone.
  TextSettings settings = settings_;
  settings.GenerationExtents = extents;
  return settings;
}

TextSettings Text::GenerationSettings() const { return GenerationSettings(Rect().Size()); }

std::string Text::ShownText() const { return richText_ ? StripRichText(text_) : text_; }

bool Text::HasSizedRuns() const {
  // Text without a '<' can hold no tag, which spares plain texts the parse.
  if (!richText_ || text_.find('<') == std::string::npos) return false;
  const auto base = static_cast<float>(settings_.FontSize);
  for (const RichTextRun& run : ParseRichText(text_, base, GetColor())) {
    if (run.Style.Size != base || run.IsSprite) return true;
  }
  return false;
}

TextLayout Text::Layout() const { return UiTextGenerator(GetWorld()).Populate(ShownText(), GenerationSettings()); }

int Text::CachedFontSize() const { return UiTextGenerator(GetWorld()).FontSizeFor(ShownText(), GenerationSettings()); }

float Text::PreferredWidth() const {
  TextGenerator& generator = UiTextGenerator(GetWorld());
  if (HasSizedRuns()) {
    // The parser gets text_ with its tags, since they carry the sizes; the plain route below gets
    // the stripped text.
    return LayOutRichText(generator, ParseRichText(text_, static_cast<float>(settings_.FontSize), GetColor()), Rect().Size(),
                          settings_.Alignment, settings_.LineSpacing)
        .Width;
  }
  return generator.PreferredWidth(ShownText(), GenerationSettings());
}

float Text::PreferredHeight() const {
  TextGenerator& generator = UiTextGenerator(GetWorld());
  if (HasSizedRuns()) {
    return LayOutRichText(generator, ParseRichText(text_, static_cast<float>(settings_.FontSize), GetColor()), Rect().Size(),
                          settings_.Alignment, settings_.LineSpacing)
        .Height;
  }
  // The settings carry the rectangle's current size, so a height asked for before the width is
  // settled belongs to the old width.
  return generator.PreferredHeight(ShownText(), GenerationSettings());
}

}  // namespace cairn::engine
