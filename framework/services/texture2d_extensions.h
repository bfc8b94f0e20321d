#pragma once
// A sprite over a whole texture, for pictures that arrive as textures (downloaded, rendered).

#include <memory>
#include <stdexcept>

#include "engine/resources/asset.h"

namespace cairn::Texture2DExtensions {

// The rectangle from (0, 0) with the texture's size in pixels, the pivot at the centre. Throws
// std::invalid_argument for no texture.
inline std::shared_ptr<engine::Sprite> ToSprite(std::shared_ptr<const engine::Texture2D> texture) {
  if (!texture) throw std::invalid_argument("ToSprite needs a texture");
  return engine::Sprite::OfWhole(std::move(texture));
}

}  // namespace cairn::Texture2DExtensions
