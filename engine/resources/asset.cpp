#include "engine/resources/asset.h"

namespace cairn::engine {

std::shared_ptr<Sprite> Sprite::OfWhole(std::shared_ptr<const Texture2D> texture) {
  const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

}  // namespace cairn::engine
