/*
 * Shows a box's capacity as a text on a background that is sized to fit it.
 * RegisterBoxCapacityShowerTemplate builds the object once as a template; Create copies that
 * template under a parent, and UpdateCapacity then changes the copy's text. Registration has to
 * come before the first Create.
 */
#include "client/world/building/box_capacity_shower.h"

#include <memory>
#include <string>

#include "client/character/rendering/text_mesh_wrapper.h"
#include "engine/app/application.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text_mesh.h"

namespace cairn {

BoxCapacityShower* BoxCapacityShower::Create(engine::Transform& parent) {
  engine::World& world = parent.GetGameObject().GetWorld();
  const auto* original = world.App().Resources().Load<BoxCapacityShower>(kTemplate);
  // Without a loaded template there is nothing to copy, so callers have to expect null.
  if (original == nullptr) return nullptr;
  return &world.Instantiate(*original, &parent);
}

void BoxCapacityShower::UpdateCapacity(int32_t curr, int32_t max) {
  // The first number is what is left, not what is used: curr 3 and max 10 read "7/10".
  if (engine::RichTextMesh* text = _text.Get()) text->SetText(std::to_string(max - curr) + "/" + std::to_string(max));
  // Refreshed after SetText, so that the sizer works from the new text.
  if (rendering::TextBgSizer3D* sizer = _bgSizer.Get()) sizer->Refresh();
}

void RegisterBoxCapacityShowerTemplate(engine::Resources& resources) {
  resources.AddTemplate(BoxCapacityShower::kTemplate, [](engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    root.GetTransform().SetLocalPosition({0.0f, 1.8f, 0.0f});
    engine::GameObject& background = world.CreateObject("Background", &root.GetTransform());
    auto& sprite = background.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(std::make_shared<engine::Sprite>("box_capacity_bg", nullptr, engine::Rect{0, 0, 64, 64}));
    sprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
    engine::GameObject& label = world.CreateObject("Text", &root.GetTransform());
    // The small offset keeps the text out of the background's plane.
    label.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.01f});
    auto& text = label.AddComponent<engine::RichTextMesh>();
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Added last of the three parts, because it needs the text and the sprite to exist.
    auto& sizer = background.AddComponent<rendering::TextBgSizer3D>();
    sizer._text = &text;
    sizer._renderer = &sprite;
    sizer._padding = {0.3f, 0.2f};
    auto& shower = root.AddComponent<BoxCapacityShower>();
    shower._text = &text;
    shower._bgSizer = &sizer;
  });
}

}  // namespace cairn
