// The game's HUD on the character test island with a red crab beside the player: the player
// controller targets the crab, its damage panel opens, each strike of the attack button (tapped
// through the event system) drops the trailing bar to the level before the hit and the bar
// drains hit by hit, and the panel hides after the crab dies; both cores agree after every
// command. A tutorial slide pointer then points at the attack button. Pictures of both are saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/bot_events.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/tutorial/tutorial_pointers.h"
#include "client/ui/hud/enemy_target_panels.h"
#include "client/ui/hud/game_hud.h"
#include "client/ui/hud/hud_scene_windows.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "client/ui/window_system.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/action.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "tests/client/ui/hud/enemy_dialogue_content.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/hud_test_items.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

class EnemyPanelOnIslandTest : public engine::test::EngineTest {
 protected:
  // West of the start, well away from the island's own target.
  static constexpr Vector3 kPlayerAt{-2.0f, 0.0f, -4.0f};
  static constexpr Vector3 kCrabAt{-4.5f, 0.0f, -4.0f};

  // What the damage panel showed as each hit arrived.
  struct HitSeen {
    float CurrentHP;
    float MaxHP;
    float Damage;
    float TrailingFill;
  };
  struct Hits {
    void OnDamage(const BotDamageEvent& e) {
      Seen.push_back({e.CurrentHP, e.MaxHP, e.Damage, panel->_backgroundEnemyHealth->GetFillAmount()});
    }
    const Lifetime& GetLifetime() const { return lifetime; }
    hud::DamageShower* panel = nullptr;
    std::vector<HitSeen> Seen;
    Lifetime lifetime;
  };

  EnemyPanelOnIslandTest() : isle(world, testsupport::PanelAndDialogueDefinitions()) {
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      if (!isle.Game.CoresAgree()) ++disagreements;
    });
    testsupport::AddItemIcons(world, *isle.Game.Root().GetDefinitions());
    InstallWindowSystem(world);
    InstallHud(world, &AddHudWidgets);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
    tutorial::InstallTutorialPointer(world);
    crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", kCrabAt);
    // Reached within the axe's range, as the island's own target is.
    crab.Body->GetAimingTarget()->SetOverrideReachDistance(CharacterIsland::kTargetReach);
    player = &isle.MakeControlledPlayer(kPlayerAt);
    testsupport::UsePanelAndDialogueTexts(world);  // the portraits; the island brings the bundled texts
    controller = player->GetComponent<PlayerController>();
    UseWindowsForSceneLoader(world);
    SceneLoaderServices::Of(world).ShowWindow(window_keys::kPlayerDamageLight);
    SceneLoaderServices::Of(world).ShowWindow(window_keys::kHUDView);
    hud = UiWindowsManager::Instance(world).Get<HUDView>();
    panel = hud->GetTransform().Find("TargetPanels/EnemyPanels/EnemyDamagePanel")->GetGameObject().GetComponent<hud::DamageShower>();
    hits.panel = panel;
    isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&Hits::OnDamage>(&hits));
    StepFrames(2);
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  engine::RectTransform& Part(const char* path) {
    engine::Transform* t = hud->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->GetGameObject().GetComponent<engine::RectTransform>();
  }
  bool PanelShown() const { return panel->_container->ActiveInHierarchy(); }
  std::filesystem::path SavePicture(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(testsupport::BuildDir()) / "ui_pictures" / (name + ".png");
    engine::ui::SaveUiPicture(world, path);
    return path;
  }

  CharacterIsland isle;
  testsupport::PlacedBot crab;
  engine::GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  HUDView* hud = nullptr;
  hud::DamageShower* panel = nullptr;
  Hits hits;
  int disagreements = 0;
};

TEST_F(EnemyPanelOnIslandTest, AScriptedFightOpensTheCrabsPanelDrainsItHitByHitAndHidesItAfterTheDeath) {
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, test::Give(Cmd(), "stone_axe", 1));
  AimingTarget* crabAim = crab.Body->GetAimingTarget();
  ASSERT_TRUE(RunUntil([&] { return controller->CurrentEnemyTarget() == crabAim; }, 300)) << "the crab is targeted";
  ASSERT_TRUE(RunUntil([&] { return PanelShown(); }, 5));
  EXPECT_EQ(panel->_enemyHealthText->GetText(), "<color=#FFFFFF>25/25</color>");

  // A tap on the attack button walks the player up to the crab; holding "Fire3" then strikes on
  // the spot until it dies.
  engine::test::Tap(world, engine.driver, Part("Actions/AttackButton").WorldRect().Center());
  RunFor(2.0f);
  engine::Input::Of(world).Play(engine::InputScript().Press(1, "Fire3"));
  std::filesystem::path picture;
  std::size_t checked = 0;
  for (int frame = 0; frame < 30000 && !crab.Body->IsDead(); ++frame) {
    Step();
    if (hits.Seen.size() == checked) continue;
    checked = hits.Seen.size();
    if (crab.Body->IsDead()) break;
    EXPECT_TRUE(PanelShown());
    if (picture.empty()) {
      RunFor(0.2f);  // the trailing bar still at the level before the hit, the main bar easing down
      picture = SavePicture("hud_enemy_panel_on_island");
    }
  }
  engine::Input::Of(world).Play(engine::InputScript().Release(1, "Fire3"));
  ASSERT_TRUE(crab.Body->IsDead());
  ASSERT_GE(hits.Seen.size(), 2u) << "more than one hit";
  float last = 25.0f;
  for (const HitSeen& hit : hits.Seen) {
    if (hit.Damage <= 0) continue;  // a miss
    EXPECT_LT(hit.CurrentHP, last) << "drained hit by hit";
    EXPECT_NEAR(hit.TrailingFill, (hit.CurrentHP + hit.Damage) / hit.MaxHP, 1e-4f) << "the level before the hit";
    last = hit.CurrentHP;
  }
  EXPECT_TRUE(RunUntil([&] { return !PanelShown(); }, 600)) << "hidden after the death";
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(std::filesystem::is_regular_file(picture));
}

TEST_F(EnemyPanelOnIslandTest, ASlidePointerPointsAtTheAttackButton) {
  engine::Resources& resources = world.App().Resources();
  engine::GameObject& made =
      world.Instantiate(*resources.Load<engine::GameObject>("UI/UIElementPointer"), &hud->GetTransform());
  auto& pointer = *made.GetComponent<tutorial::UIElementPointer>();
  engine::RectTransform& button = Part("Actions/AttackButton");
  const engine::Canvas* canvas = button.GetComponentInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  pointer.Show(tutorial::UIElementPointer::Data::FromRectTransform(button, tutorial::UIElementPointer::Mode::Slide,
                                                                   canvas->ScaleFactor(), true, tutorial::ShowVariant::Left));
  RunFor(0.5f);  // the slide at its far end
  tutorial::SlidePointer& slide = *pointer._slidePointer;
  EXPECT_TRUE(slide.GetGameObject().ActiveInHierarchy());
  // The button sits low on the right: the pointer goes above it, on its left.
  EXPECT_EQ(slide.LastVariant(), tutorial::ShowVariant::TopLeft);
  const engine::Rect target = button.WorldRect();
  const engine::Rect hand = slide._image->Rect().WorldRect();
  EXPECT_LT(hand.Center().x, target.Center().x);
  EXPECT_GT(hand.Center().y, target.Center().y);
  EXPECT_TRUE(std::filesystem::is_regular_file(SavePicture("tutorial_pointer_on_hud")));
}

}  // namespace
}  // namespace cairn::ui
