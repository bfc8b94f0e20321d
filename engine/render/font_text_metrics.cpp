#include "engine/render/font_text_metrics.h"

#include <memory>

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/text/text_generator.h"
#include "engine/ui/graphics.h"

namespace cairn::engine {
namespace {

// Large enough that the generator's whole-pixel font sizes cost no precision.
constexpr int kMeasureSize = 100;

struct FontTextMetricsSlot {
  std::unique_ptr<FontTextMetrics> Metrics;
};

}  // namespace

Vector2 FontTextMetrics::Measure(std::string_view text) const {
  if (text.empty()) return {};
  TextSettings settings;
  settings.FontSize = kMeasureSize;
  settings.HorizontalOverflow = HorizontalWrapMode::Overflow;
  settings.VerticalOverflow = VerticalWrapMode::Overflow;
  const float size = static_cast<float>(kMeasureSize);
  return {generator_.PreferredWidth(text, settings) / size, generator_.PreferredHeight(text, settings) / size};
}

const FontTextMetrics& FontTextMetrics::Of(World& world) {
  // The generator first, so that it outlives the metrics among the world's statics.
  TextGenerator& generator = UiTextGenerator(world);
  auto& slot = world.Statics().Get<FontTextMetricsSlot>();
  if (!slot.Metrics) slot.Metrics = std::make_unique<FontTextMetrics>(generator);
  return *slot.Metrics;
}

}  // namespace cairn::engine
