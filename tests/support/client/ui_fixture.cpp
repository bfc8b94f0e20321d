/*
 * Sets up a window system over a local game and turns test gestures into engine input. The
 * constructor subscribes a listener that writes window events as text lines into windowEvents.
 * Gestures are handed to the engine's test helpers with this fixture's world and frame driver,
 * while the back key is played as an input script.
 */
#include "tests/support/client/ui_fixture.h"

#include <filesystem>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/window_system.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

// Writes into the fixture's windowEvents by reference. The fixture declares listener_ last, so it
// is destroyed first, while that list and the game still exist.
struct UiTest::Listener {
  explicit Listener(std::vector<std::string>& events) : events_(events) {}
  void OnOpen(const ui::WindowOpenEvent& e) { events_.push_back("open " + e.WindowType.Name()); }
  void OnClose(const ui::WindowCloseEvent& e) { events_.push_back("close " + e.WindowType.Name()); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string>& events_;
  Lifetime lifetime_;
};

UiTest::UiTest() : UiTest(BundledGameDefinitions()) {}

UiTest::UiTest(std::shared_ptr<Definitions> definitions)
    : game(world, std::move(definitions)), listener_(std::make_unique<Listener>(windowEvents)) {
  // Installed before the subscriptions, so windows a test opens are heard from the first one on.
  ui::InstallWindowSystem(world);
  InGameEventManager& events = game.Root().GameEvents();
  events.SubscribeTo(BindEventHandler<&Listener::OnOpen>(listener_.get()));
  events.SubscribeTo(BindEventHandler<&Listener::OnClose>(listener_.get()));
}

// Defined here because the unique_ptr needs the complete Listener to delete it, and the header
// only declares that type.
UiTest::~UiTest() = default;

engine::Vector2 UiTest::CenterOf(const engine::RectTransform& rect) { return rect.WorldRect().Center(); }

void UiTest::Tap(engine::Vector2 at) { engine::test::Tap(world, engine.driver, at); }

void UiTest::Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
  engine::test::Drag(world, engine.driver, from, to, frames);
}

void UiTest::LongPress(engine::Vector2 at, float seconds) { engine::test::LongPress(world, engine.driver, at, seconds); }

void UiTest::PressBack() {
  // The script presses Escape on its first frame and releases it on the second, hence the two
  // frames stepped below.
  engine::Input::Of(world).Play(
      engine::InputScript().Key(1, engine::KeyCode::Escape, true).Key(2, engine::KeyCode::Escape, false));
  StepFrames(2);
}

engine::GameObject& UiTest::HudRoot() {
  engine::GameObject& hud = world.CreateObject("Hud", &Windows().SafeTransform().GetTransform());
  auto& rect = hud.AddComponent<engine::RectTransform>();
  // Anchors at opposite corners tie the root to its parent's extent, here the safe area, whatever
  // the screen's size.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  return hud;
}

std::string UiTest::SavePicture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(BuildDir()) / "ui_pictures" / (name + ".png");
  // Makes the parent of the final path, so a name with a folder works too: "hud/open" lands in
  // ui_pictures/hud/open.png.
  std::filesystem::create_directories(path.parent_path());
  engine::ui::SaveUiPicture(world, path);
  return path.string();
}

}  // namespace cairn::testsupport
