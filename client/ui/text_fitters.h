#pragma once
// Background fitters: a rectangle sized to the preferred size of a text (BGTextFitter, a plain
// label) or a rich text label (TextBGSizer), within bounds and plus padding, on the axes chosen.
// They remember the last text, size and mode, so callers refresh them whenever they set a text.

#include <limits>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class RectTransform;
class RichText;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

template <class Label>
class TextFitter : public engine::Behaviour {
 public:
  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

  engine::Ref<Label> _text;
  engine::Vector2 _padding;
  engine::Vector2 _maxSize{1000.0f, std::numeric_limits<float>::infinity()};
  engine::Vector2 _minSize;
  Mode _controlAxes = Mode::Both;

  float MinX() const { return Has(Mode::Horizontal) ? _minSize.x : Size().x - _padding.x; }
  float MinY() const { return Has(Mode::Vertical) ? _minSize.y : Size().y - _padding.y; }
  float MaxX() const { return Has(Mode::Horizontal) ? _maxSize.x : Size().x - _padding.x; }
  float MaxY() const { return Has(Mode::Vertical) ? _maxSize.y : Size().y - _padding.y; }

  void Refresh();

 protected:
  TextFitter() = default;
  TextFitter(const TextFitter&) = default;
  // The label's preferred size, unclamped.
  virtual engine::Vector2 Preferred() const = 0;
  engine::Vector2 Clamped() const;

 private:
  bool Has(Mode bit) const { return (static_cast<int>(_controlAxes) & static_cast<int>(bit)) != 0; }
  engine::Vector2 Size() const;
  engine::RectTransform& Self() const;

  std::string lastText_;
  Mode lastControlAxes_ = Mode::None;
  engine::Vector2 lastSize_;
  bool fitted_ = false;
};

class BGTextFitter final : public TextFitter<engine::Text> {
 public:
  BGTextFitter() = default;
  BGTextFitter(const BGTextFitter&) = default;
  engine::Vector2 GetPreferredSize() const { return Clamped(); }

 protected:
  engine::Vector2 Preferred() const override;
};

class TextBGSizer final : public TextFitter<engine::RichText> {
 public:
  TextBGSizer() = default;
  TextBGSizer(const TextBGSizer&) = default;
  engine::Vector2 GetPrefferedSize() const { return Clamped(); }

 protected:
  // Measured in a box of MaxX by MaxY.
  engine::Vector2 Preferred() const override;
};

}  // namespace cairn::ui
