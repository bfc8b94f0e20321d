#pragma once
// The player's character model as the island scene carries it, on the bundled player rig: its
// animator, gender models, main animation switcher and sync context, the attacker and the
// interaction controller, over a local game on the double executor. Tests drive it frame by
// frame and change the equipment through the facade; every command runs on both cores.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/character_rigs.h"
#include "client/character/character_interaction_controller.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "core/executors/action.h"
#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic/bundled_definitions.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

// The bundled definitions with edits of one record: each (from, to) replaces the first from
// after the record's id.
inline std::shared_ptr<Definitions> BundledWithEdits(const std::string& recordId,
                                                     const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = BundledDefinitionsText();
  const std::size_t record = text.find("\"id\": \"\\\"" + recordId + "\\\"\"");
  for (const auto& [from, to] : edits) {
    const std::size_t at = record == std::string::npos ? std::string::npos : text.find(from, record);
    if (at == std::string::npos) throw std::invalid_argument("no " + from + " in the record " + recordId);
    text.replace(at, from.size(), to);
  }
  return GameDefinitionsFromText(text);
}

class PlayerModelTest : public engine::test::EngineTest {
 protected:
  explicit PlayerModelTest(std::shared_ptr<Definitions> definitions = BundledGameDefinitions())
      : game(world, std::move(definitions)) {
    app.Resources().AddTextFolder(BundledDataDir());
    if (!app.Resources().Contains("ResourcesMap")) app.Resources().AddResourceMapDocument();
    resources = std::make_unique<ResourceManager>(world, nullptr);
    rigs = LoadCharacterRigs(*resources);
    InstallSelectorTemplates(world);  // the targets' selection markers
    // Every command the facade runs, counted.
    game.Facade().OnCommandEnd() += Action<>([this] { ++commands; });
  }

  void BuildModel() {
    model = &world.CreateObject("Model");
    engine::GameObject& female = world.CreateObject("Female");
    engine::GameObject& male = world.CreateObject("Male");
    female.GetTransform().SetParent(&model->GetTransform());
    male.GetTransform().SetParent(&model->GetTransform());
    model->AddComponent<GenderSwitcher>().SetModels(&female, &male);
    model->AddComponent<engine::Animator>().SetController(rigs.Player);
    switcher = &model->AddComponent<MainGameAnimationSwitcher>();
    switcher->SetPresets(rigs.Presets);
    context = &model->AddComponent<GameAnimatorSyncContext>();
    attacker = &model->AddComponent<CharacterAttacker>();
    interaction = &model->AddComponent<CharacterInteractionController>();
    StepFrames(2);
  }

  Commands& Cmd() { return game.Facade(); }
  // The player-inventory slot holding the item, -1 when none.
  int32_t SlotOf(const std::string& item) { return Cmd().PlayerInventoryModuleCommands->GetIndexOf(item); }
  void Give(const std::string& item) { Cmd().StoragesModuleCommands.Add(0, item, 1, 0, 1.0f); }
  std::string MainHand() {
    const Weapon* w = Cmd().EquipmentModuleCommands->GetMainHandWeapon();
    return w != nullptr ? w->Id : "(none)";
  }
  std::string OffHand() {
    const Weapon* w = Cmd().EquipmentModuleCommands->GetOffhandWeapon();
    return w != nullptr ? w->Id : "(none)";
  }
  engine::Animator& MainAnimator() { return *context->GetMainAnimator(); }

  LocalGame game;
  std::unique_ptr<ResourceManager> resources;
  CharacterRigs rigs;
  int commands = 0;
  engine::GameObject* model = nullptr;
  MainGameAnimationSwitcher* switcher = nullptr;
  GameAnimatorSyncContext* context = nullptr;
  CharacterAttacker* attacker = nullptr;
  CharacterInteractionController* interaction = nullptr;
};

}  // namespace cairn::testsupport
