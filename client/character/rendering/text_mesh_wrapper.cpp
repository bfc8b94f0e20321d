/*
 * Wraps scene text by trial: a candidate line is put on the mesh, its rendered width is read back,
 * and the line is kept, closed or broken. The measured size, turned into local units, is stored
 * for a background fitter, which clamps it, adds padding and resizes its sprite. The mesh is both
 * the measuring tool and the final display, so a probe overwrites what is shown and the full text
 * must go back at the end. The fitters remember their last input and result to skip needless work.
 * A template builder wires text and background into a speech bubble.
 */
#include "client/character/rendering/text_mesh_wrapper.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/math/scalar.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text_mesh.h"

namespace cairn::rendering {

namespace {

constexpr char kLineBreak = '\n';
// Compared with a squared length, so two vectors count as equal when they lie less than about
// 0.00001 apart.
constexpr float kSameVector = 9.9999994e-11f;

bool Same(engine::Vector2 a, engine::Vector2 b) { return (a - b).SqrMagnitude() < kSameVector; }

// Where each character (a UTF-8 sequence) of s starts, and s's length at the end: a text is
// broken between characters, never inside one.
std::vector<std::size_t> CharacterStarts(std::string_view s) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, and the mask picks them out. A one-byte
    // character followed by a two-byte one gives 0, 1, 3: two starts and the length. The character
    // count is thus one less than the number of entries.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(s.size());
  return starts;
}

std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// An axis the text has no scale on adds nothing, rather than a division by zero.
float Unscaled(float length, float scale) { return scale != 0.0f ? length / scale : 0.0f; }

}  // namespace

// ---- TextMeshWrapper ----

void TextMeshWrapper::Init() {
  if (_initialized) return;
  _initialized = true;
  _textMesh = GetComponent<engine::TextMesh>();
  if (engine::TextMesh* mesh = _textMesh.Get()) mesh->SetSortingOrder(_sortingOrder);
}

void TextMeshWrapper::SetupText(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text or comes before another character is copied as it is.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back(kLineBreak);
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  _rawText = std::move(out);
  Refresh();
}

void TextMeshWrapper::SetupSize(float width) {
  if (engine::Approximately(width, MaxWidth)) return;
  MaxWidth = width;
  Refresh();
}

void TextMeshWrapper::Show(std::string text) {
  if (engine::TextMesh* mesh = _textMesh.Get()) mesh->SetText(std::move(text));
}

float TextMeshWrapper::RenderedWidth() const {
  const engine::TextMesh* mesh = _textMesh.Get();
  return mesh != nullptr ? mesh->WorldBounds().Size().x : 0.0f;
}

bool TextMeshWrapper::RendererWidthExceed() const { return RenderedWidth() > MaxWidth; }

void TextMeshWrapper::Refresh() {
  Init();
  engine::TextMesh* mesh = _textMesh.Get();
  if (mesh == nullptr) {
    GetWorld().Log().LogError("TextMeshWrapper on " + GetGameObject().Name() + ": no text mesh");
    return;
  }
  mesh->SetSortingOrder(_sortingOrder);
  // Returning here also keeps the width ratio further down from dividing by zero.
  if (MaxWidth == 0.0f) {
    Show(_rawText);
    _size = engine::Vector2::Zero();
    return;
  }

  Show({});
  std::vector<std::string> words;
  for (std::size_t start = 0;;) {
    // Two spaces in a row give an empty word. Each word gets a space back when it is joined to the
    // line, so the double space survives.
    const std::size_t space = _rawText.find(' ', start);
    words.push_back(_rawText.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }

  std::string done;
  std::string line;
  bool fitted = false;
  // A broken word ends without its space; the word after it gets one.
  bool lineEndsBroken = false;
  for (const std::string& w : words) {
    std::string part = line + (lineEndsBroken ? " " : "") + w + " ";
    Show(part);
    // The first word has no earlier line to close, so fitted holds back a leading line break.
    // Later, if "Nothing to " fits and "Nothing to eat " does not, done gets "Nothing to " and a
    // break, and "eat " opens the next line.
    if (RendererWidthExceed() && fitted) {
      done += line + kLineBreak;
      line.clear();
      part = w + " ";
      Show(part);
    }
    bool broken = false;
    if (RendererWidthExceed()) {
      // Chooses the end nearer to the first break. With a limit of 2, a part 5 wide has a ratio of
      // 2.5 and is probed from its start; one 2.5 wide has 1.25, loses just its tail and is probed
      // from its end.
      const bool fromStart = RenderedWidth() / MaxWidth >= 2.0f;
      part = BreakPart(part, fromStart);
      broken = true;
      Show(part);
    }
    // A broken word is taken even when a single character is wider than the line: one
    // character a line is the narrowest it gets, and leaving it out would lose the word.
    if (broken || !RendererWidthExceed()) {
      line = part;
      fitted = true;
      lineEndsBroken = broken;
    }
  }
  // The probes left just a piece of the text on the mesh; the whole has to be shown before it is
  // measured.
  Show(done + line);

  const engine::Bounds bounds = mesh->WorldBounds();
  const engine::Vector3 scale = mesh->GetTransform().LossyScale();
  const engine::Vector3 size = bounds.Size();
  // World size becomes local size: 4 units wide at a scale of 2 gives 2. The z extent joins the
  // height, so a text tilted out of the upright plane still counts what it spreads along z.
  _size = {Unscaled(size.x, scale.x), Unscaled(size.y, scale.y) + Unscaled(size.z, scale.z)};
}

std::string TextMeshWrapper::BreakPart(std::string part, bool fromStart) {
  std::string result;
  while (true) {
    const std::vector<std::size_t> starts = CharacterStarts(part);
    const std::size_t length = starts.size() - 1;
    const std::size_t pos = fromStart ? GetBreakPositionFromStart(part) : GetBreakPositionFromEnd(part);
    // Both searches return the character count when the rest needs no break, and otherwise at
    // least 1, so each round shortens part and the loop ends. With three characters to a line,
    // "abcde " comes out as "abc", a break and "de".
    if (pos >= length) return result + TrimEnd(std::move(part));
    result += part.substr(0, starts[pos]);
    result += kLineBreak;
    part = part.substr(starts[pos]);
  }
}

std::size_t TextMeshWrapper::GetBreakPositionFromEnd(std::string_view s) {
  const std::vector<std::size_t> starts = CharacterStarts(s);
  const std::size_t length = starts.size() - 1;
  if (length <= 1) return length;
  for (std::size_t n = length; n >= 2; --n) {
    Show(std::string(s.substr(0, starts[n])));
    if (!RendererWidthExceed()) return n;
  }
  // One character is taken without a probe; returning 0 for a very narrow limit would keep
  // BreakPart from advancing.
  return 1;
}

std::size_t TextMeshWrapper::GetBreakPositionFromStart(std::string_view s) {
  const std::vector<std::size_t> starts = CharacterStarts(s);
  const std::size_t length = starts.size() - 1;
  for (std::size_t i = 1; i < length; ++i) {
    // Shows one character more than the candidate: if three fit, i = 3 shows four, that is too
    // wide, and 3 is returned.
    Show(std::string(s.substr(0, starts[i + 1])));
    if (RendererWidthExceed()) return i;
  }
  return length;
}

// ---- the background fitters ----

engine::Vector2 TextBackgroundFit::SpriteSize() const {
  const engine::SpriteRenderer* sprite = _renderer.Get();
  return sprite != nullptr ? sprite->Size() : engine::Vector2::Zero();
}

float TextBackgroundFit::MinX() const { return ControlsWidth() ? _minSize.x : SpriteSize().x - _padding.x; }
float TextBackgroundFit::MaxX() const { return ControlsWidth() ? _maxSize.x : SpriteSize().x - _padding.x; }
float TextBackgroundFit::MinY() const { return ControlsHeight() ? _minSize.y : SpriteSize().y - _padding.y; }
float TextBackgroundFit::MaxY() const { return ControlsHeight() ? _maxSize.y : SpriteSize().y - _padding.y; }

bool TextBackgroundFit::SameAsLastFit() const {
  return Same(SpriteSize(), _lastSize) && _controlAxes == _lastControlAxes;
}

void TextBackgroundFit::Fit(engine::Vector2 textSize) {
  engine::SpriteRenderer* sprite = _renderer.Get();
  if (sprite == nullptr) {
    GetWorld().Log().LogError(GetGameObject().Name() + ": no background sprite to fit");
    return;
  }
  // The lower bound first, so a minimum above the maximum wins.
  const auto clamp = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
  // With the speech bubble's bounds, a text 5 wide is cut to 3.2 and the sprite gets 3.2 + 0.4 =
  // 3.6; one 0.2 wide is raised to 0.6 and the sprite gets 1.0.
  const float w = clamp(textSize.x, MinX(), MaxX());
  const float h = clamp(textSize.y, MinY(), MaxY());
  const engine::Vector2 current = sprite->Size();
  sprite->SetSize({ControlsWidth() ? w + _padding.x : current.x, ControlsHeight() ? h + _padding.y : current.y});
  // Read back from the sprite, so that a later resize from elsewhere shows up as a difference in
  // SameAsLastFit.
  _lastSize = sprite->Size();
  _lastControlAxes = _controlAxes;
}

void BGTextMeshFitter::Start() {
  if (TextMeshWrapper* wrapper = _textWrapper.Get()) wrapper->SetupSize(MaxX());
}

void BGTextMeshFitter::Refresh() {
  TextMeshWrapper* wrapper = _textWrapper.Get();
  if (wrapper == nullptr) {
    GetWorld().Log().LogError("BGTextMeshFitter on " + GetGameObject().Name() + ": no text to fit");
    return;
  }
  // This is the size the wrapper last measured, so its text has to be set before the background is
  // fitted.
  const engine::Vector2 target = wrapper->Size();
  if (Same(target, _lastTargetSize) && SameAsLastFit()) return;
  Fit(target);
  _lastTargetSize = target;
}

void TextBgSizer3D::Refresh() {
  engine::RichTextMesh* label = _text.Get();
  if (label == nullptr) {
    GetWorld().Log().LogError("TextBgSizer3D on " + GetGameObject().Name() + ": no label to fit");
    return;
  }
  if (label->GetText() == _lastText && SameAsLastFit()) return;
  Fit(label->PreferredSize({MaxX(), MaxY()}));
  _lastText = label->GetText();
}

// ---- the speech bubble ----

void RegisterSpeechBubble3DTemplate(engine::Resources& resources) {
  resources.AddTemplate(std::string(kSpeechBubble3DTemplate), [](engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    root.GetTransform().SetLocalPosition({0.0f, 2.6f, 0.0f});

    engine::GameObject& background = world.CreateObject("Background", &root.GetTransform());
    auto& sprite = background.AddComponent<engine::SpriteRenderer>();
    // A 64 x 64 bubble whose corners stay as drawn while its middle stretches.
    sprite.SetSprite(std::make_shared<engine::Sprite>("speech_bubble_bg", nullptr, engine::Rect{0, 0, 64, 64}));
    sprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
    sprite.SetSortingOrder(10);

    engine::GameObject& text = world.CreateObject("Text", &root.GetTransform());
    text.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.01f});
    auto& mesh = text.AddComponent<engine::TextMesh>();
    mesh.SetAnchor(engine::TextAnchor::MiddleCenter);
    mesh.SetFontSize(30);
    mesh.SetCharacterSize(0.1f);
    mesh.SetColor({0.12f, 0.1f, 0.08f, 1.0f});
    auto& wrapper = text.AddComponent<TextMeshWrapper>();
    // One above the background's 10, so the text draws over the bubble. The wrapper passes it to
    // the mesh in Init and Refresh.
    wrapper._sortingOrder = 11;

    auto& fitter = background.AddComponent<BGTextMeshFitter>();
    fitter._textWrapper = &wrapper;
    fitter._renderer = &sprite;
    fitter._padding = {0.4f, 0.3f};
    fitter._minSize = {0.6f, 0.3f};
    // The width limit is also the wrap width that Start hands to the wrapper; with no limit on the
    // height, a long text makes the bubble taller.
    fitter._maxSize = {3.2f, std::numeric_limits<float>::infinity()};
  });
}

}  // namespace cairn::rendering
