#include "engine/resources/asset.h"

namespace cairn::engine {

std::shared_ptr<Sprite> Sprite::OfWhole(std::shared_ptr<const Texture2D> texture) {
  const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

std::vector<std::shared_ptr<Asset>> MakePicture(const std::string& name, int width, int height) {
  auto texture = std::make_shared<Texture2D>(name, width, height);
  std::shared_ptr<Asset> sprite = Sprite::OfWhole(texture);
  return {std::move(texture), std::move(sprite)};
}

std::vector<std::shared_ptr<Asset>> MakeSpriteSheet(const std::string& name, const std::vector<std::string>& spriteNames,
                                                    int spriteWidth, int spriteHeight) {
  const int count = static_cast<int>(spriteNames.size());
  auto texture = std::make_shared<Texture2D>(name, spriteWidth * count, spriteHeight);
  std::vector<std::shared_ptr<Asset>> assets{texture};
  for (int i = 0; i < count; ++i) {
    const Rect rect(static_cast<float>(i * spriteWidth), 0.0f, static_cast<float>(spriteWidth),
                    static_cast<float>(spriteHeight));
    assets.push_back(std::make_shared<Sprite>(spriteNames[static_cast<std::size_t>(i)], texture, rect));
  }
  return assets;
}

}  // namespace cairn::engine
