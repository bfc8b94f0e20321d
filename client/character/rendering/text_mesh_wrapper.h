#pragma once
// Text that floats in the scene (speech bubbles, storage capacity labels), wrapped to a width
// and framed by a background sprite:
// - TextMeshWrapper wraps a text mesh's text to MaxWidth by measuring the rendered text: words
//   go onto a line while it fits (a width equal to the limit fits); a word wider than a line is
//   broken inside, searched from its start when it is at least twice the limit, else from its
//   end. A MaxWidth of 0 shows the text as it is, with Size (0, 0). A backslash followed by "n"
//   in SetupText is a line break.
// - BGTextMeshFitter sizes a sliced or tiled background sprite to a wrapper's measured size,
//   within bounds, plus padding, on the axes it controls.
// - TextBgSizer3D does the same around a rich-text label, from the label's preferred size.
//
//   wrapper.SetupText("Nothing to eat here...");  // wraps and measures
//   fitter.Refresh();                              // sizes the bubble
//
// Every probe lays the text out once, so wrapping costs one layout per word and per probe.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Resources;
class RichTextMesh;
class SpriteRenderer;
class TextMesh;
}  // namespace cairn::engine

namespace cairn::rendering {

class TextMeshWrapper : public engine::Component {
 public:
  // Sets the text ("\n" typed as backslash and n becomes a line break) and wraps it.
  void SetupText(std::string text);
  // Sets MaxWidth and wraps again, unless the width is about the same already.
  void SetupSize(float width);
  void Refresh();
  // Once: takes the text mesh of its object and gives it the sorting order.
  void Init();
  // Whether the shown text is wider in the world than MaxWidth.
  bool RendererWidthExceed() const;

  engine::TextMesh* Mesh() const { return _textMesh.Get(); }
  engine::Vector2 Size() const { return _size; }
  void SetSize(engine::Vector2 size) { _size = size; }
  const std::string& RawText() const { return _rawText; }

  float MaxWidth = 0.0f;  // in world units; 0 shows the text unwrapped
  int _sortingOrder = 0;

 private:
  void Show(std::string text);
  float RenderedWidth() const;
  std::string BreakPart(std::string part, bool fromStart);
  std::size_t GetBreakPositionFromEnd(std::string_view s);
  std::size_t GetBreakPositionFromStart(std::string_view s);

  engine::Vector2 _size;
  engine::Ref<engine::TextMesh> _textMesh;
  std::string _rawText;
  bool _initialized = false;
};

// Which sides a fitter sizes: bit 0 the width, bit 1 the height.
enum class TextBackgroundAxes : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// The bounds, padding and last fit that both background fitters share.
class TextBackgroundFit : public engine::Behaviour {
 public:
  engine::Vector2 _padding;
  engine::Vector2 _maxSize{1000.0f, std::numeric_limits<float>::infinity()};
  engine::Vector2 _minSize;
  TextBackgroundAxes _controlAxes = TextBackgroundAxes::Both;
  engine::Ref<engine::SpriteRenderer> _renderer;

  // On a controlled axis its bound; on another the sprite's size less the padding.
  float MinX() const;
  float MaxX() const;
  float MinY() const;
  float MaxY() const;

 protected:
  bool ControlsWidth() const { return (static_cast<int32_t>(_controlAxes) & 1) != 0; }
  bool ControlsHeight() const { return (static_cast<int32_t>(_controlAxes) & 2) != 0; }
  engine::Vector2 SpriteSize() const;
  // Clamps the text size into the bounds and sizes the sprite; remembers the sprite's size and
  // the axes.
  void Fit(engine::Vector2 textSize);
  // The sprite and axes are as at the last fit.
  bool SameAsLastFit() const;

 private:
  TextBackgroundAxes _lastControlAxes = TextBackgroundAxes::None;
  engine::Vector2 _lastSize;
};

class BGTextMeshFitter : public TextBackgroundFit {
 public:
  // Does nothing when the text size, the sprite size and the axes are as at the last fit.
  void Refresh();

  engine::Ref<TextMeshWrapper> _textWrapper;

 protected:
  // The wrap width follows the fitter's maximum width.
  void Start() override;

 private:
  engine::Vector2 _lastTargetSize;
};

class TextBgSizer3D : public TextBackgroundFit {
 public:
  // Does nothing when the text, the sprite size and the axes are as at the last fit.
  void Refresh();

  engine::Ref<engine::RichTextMesh> _text;

 private:
  std::string _lastText;
};

// The 3D speech bubble: a wrapped text mesh ("Text") in front of a sliced background ("Background")
// that fits it.
inline constexpr std::string_view kSpeechBubble3DTemplate = "UI/World/SpeechBubble3D";
void RegisterSpeechBubble3DTemplate(engine::Resources& resources);

}  // namespace cairn::rendering
