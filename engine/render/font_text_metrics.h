#pragma once
// Text meshes measured on the installed fonts: the widths and line heights the text generator
// (engine/text) gives, so a label centred on its bounds is centred on what it draws. The text
// is laid out once at a large size and scaled down to ems, as the generator scales its shaping
// without hinting.

#include <string_view>

#include "engine/render/renderer.h"

namespace cairn::engine {

class TextGenerator;
class World;

class FontTextMetrics final : public TextMetrics {
 public:
  explicit FontTextMetrics(TextGenerator& generator) : generator_(generator) {}
  // Width of the widest line and height of all lines (each the fonts' line spacing), in ems;
  // no wrapping, '\n' breaks.
  Vector2 Measure(std::string_view text) const override;
  // The world's metrics, on its one text generator.
  static const FontTextMetrics& Of(World& world);

 private:
  TextGenerator& generator_;
};

}  // namespace cairn::engine
