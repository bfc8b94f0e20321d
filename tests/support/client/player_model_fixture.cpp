/*
 * Builds a player model over a local game and gives tests short ways to change and read its
 * equipment. The constructor prepares resources, rigs and the command counter, but no model;
 * BuildModel then creates the objects and fills the pointers the tests use. Equipment helpers go
 * through the command facade, so they work before the model exists. BundledWithEdits supplies
 * altered definitions to pass to the constructor.
 */
#include "tests/support/client/player_model_fixture.h"

#include <stdexcept>

#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/character_interaction_controller.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "core/executors/action.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/logic/bundled_definitions.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

std::shared_ptr<Definitions> BundledWithEdits(const std::string& recordId,
                                              const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = BundledDefinitionsText();
  // Ids are stored as quoted strings inside JSON strings, so for crab the text sought is "id":
  // "\"crab\"" with its backslashes.
  const std::size_t record = text.find("\"id\": \"\\\"" + recordId + "\\\"\"");
  for (const auto& [from, to] : edits) {
    // Each search starts again at the record's id, so a later edit sees the earlier ones' results.
    // It runs on to the end of the text, so the from text must occur within the record itself. A
    // missing record or text throws.
    const std::size_t at = record == std::string::npos ? std::string::npos : text.find(from, record);
    if (at == std::string::npos) throw std::invalid_argument("no " + from + " in the record " + recordId);
    text.replace(at, from.size(), to);
  }
  return GameDefinitionsFromText(text);
}

PlayerModelTest::PlayerModelTest(std::shared_ptr<Definitions> definitions) : game(world, std::move(definitions)) {
  app.Resources().AddTextFolder(BundledDataDir());
  // Added only when the bundled folder has not already supplied one.
  if (!app.Resources().Contains("ResourcesMap")) app.Resources().AddResourceMapDocument();
  // The manager must exist before the rigs, which are loaded through it.
  resources = std::make_unique<ResourceManager>(world, nullptr);
  rigs = LoadCharacterRigs(*resources);
  InstallSelectorTemplates(world);  // the targets' selection markers
  // Every command the facade runs, counted.
  FacadeBase(game.Facade()).OnCommandEnd() += Action<>([this] { ++commands; });
}

PlayerModelTest::~PlayerModelTest() = default;

// The gender models are children of the model and are handed to the switcher at once; the animator
// gets its controller and the switcher its presets before any frame runs.
void PlayerModelTest::BuildModel() {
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
  // Two frames let the new components start before the test reads them.
  StepFrames(2);
}

int32_t PlayerModelTest::SlotOf(const std::string& item) { return MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf(item); }

void PlayerModelTest::Give(const std::string& item) { MemberOf<StoragesModuleCmd>(Cmd()).Add(0, item, 1, 0, 1.0f); }

// An empty hand reads as "(none)", so tests can compare plain strings.
std::string PlayerModelTest::MainHand() {
  const Weapon* w = MemberOf<EquipmentModuleCmd>(Cmd())->GetMainHandWeapon();
  return w != nullptr ? w->Id : "(none)";
}

std::string PlayerModelTest::OffHand() {
  const Weapon* w = MemberOf<EquipmentModuleCmd>(Cmd())->GetOffhandWeapon();
  return w != nullptr ? w->Id : "(none)";
}

// Needs BuildModel first: context is null until then.
engine::Animator& PlayerModelTest::MainAnimator() { return *context->GetMainAnimator(); }

}  // namespace cairn::testsupport
