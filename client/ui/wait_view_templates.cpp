/*
 * Builds the spinner window's template in code and registers it with its picture. The builder
 * loads the picture when it runs, not at registration.
 */
#include "client/ui/wait_view.h"

#include "client/ui/template_parts.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace {

// A dimmed screen with a wheel turning clockwise in its middle.
void BuildWaitView(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  root.AddComponent<engine::Image>().SetColor(engine::Color{0, 0, 0, 0.5f});
  engine::RectTransform& wheel = engine::ui::CreateElement(rect, "Wheel");
  wheel.SetSizeDelta({160, 160});
  auto& image = wheel.GetGameObject().AddComponent<engine::Image>();
  image.SetSprite(root.GetWorld().App().Resources().Load<engine::Sprite>("UI/Sprites/wait_wheel"));
  // The wheel takes no pointer hits of its own, leaving them to the dimmed image behind it.
  image.SetRaycastTarget(false);
  // The wheel must exist before this call hands it over. A speed of 360 degrees per second makes
  // one full turn each second.
  root.AddComponent<WaitView>().SetUp(&wheel.GetTransform(), 360.0f);
}

}  // namespace

void RegisterWaitView(engine::Resources& resources) {
  resources.AddTemplate("UI/WaitView", BuildWaitView);
  resources.AddPicture("UI/Sprites/wait_wheel", 64, 64);
}

}  // namespace cairn::ui
