/*
 * Builds flat, translucent marker tiles as named templates and recolours a marker on request. The
 * templates share one builder and differ only in name, colour and size. The builder puts a
 * Selector on the tile's root object, so Colorize can reach the tile through its own object's
 * renderers.
 */
#include "client/character/components/selector.h"

#include <memory>
#include <string>

#include "engine/engine_log.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

void Selector::Colorize(std::string_view htmlColor) {
  const auto color = engine::ParseHtmlColor(htmlColor);
  // The text is parsed before a renderer is touched, so a bad colour leaves the marker exactly as
  // it was.
  if (!color) {
    GetWorld().Log().LogWarning("Selector: \"" + std::string(htmlColor) + "\" is no colour");
    return;
  }
  for (engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
    // GetMaterial gives the renderer's own copy, so tinting one marker does not tint others built
    // on the same shared material.
    renderer->GetMaterial()->SetMainColor(*color);
  }
}

namespace {

void BuildMarker(engine::GameObject& root, const char* name, engine::Color color, float size) {
  // Only x and z take the size; y stays at 0.01, which flattens the cube into a tile. Size 1.2
  // gives a scale of 1.2 by 0.01 by 1.2.
  root.GetTransform().SetLocalScale({size, 0.01f, size});
  auto& renderer = root.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::BuiltinMesh(root.GetWorld(), engine::PrimitiveType::Cube));
  auto material = std::make_shared<engine::Material>(name, "Unlit/Transparent");
  material->SetMainColor(color);
  renderer.SetSharedMaterial(std::move(material));
  root.AddComponent<Selector>();
}

}  // namespace

void InstallSelectorTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("Selector_V1", [](engine::GameObject& root) {
    BuildMarker(root, "Selector_V1", engine::Color(1.0f, 1.0f, 1.0f, 0.8f), 1.0f);
  });
  resources.AddTemplate("Selector_V2", [](engine::GameObject& root) {
    BuildMarker(root, "Selector_V2", engine::Color(1.0f, 0.3f, 0.2f, 0.8f), 1.2f);
  });
  resources.AddTemplate("Selector_Collectable", [](engine::GameObject& root) {
    BuildMarker(root, "Selector_Collectable", engine::Color(0.3f, 1.0f, 0.4f, 0.8f), 0.8f);
  });
}

}  // namespace cairn
