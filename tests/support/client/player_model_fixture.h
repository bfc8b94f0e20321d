#pragma once
// The player's character model as the island scene carries it, on the bundled player rig: its
// animator, gender models, main animation switcher and sync context, the attacker and the
// interaction controller, over a local game on the double executor. Tests drive it frame by
// frame and change the equipment through the facade; every command runs on both cores.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/character/animation/character_rigs.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
class CharacterAttacker;
class CharacterInteractionController;
class Commands;
class Definitions;
class GameAnimatorSyncContext;
class MainGameAnimationSwitcher;
class ResourceManager;
namespace engine {
class Animator;
class GameObject;
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

// The bundled definitions with edits of one record: each (from, to) replaces the first from
// after the record's id.
std::shared_ptr<Definitions> BundledWithEdits(const std::string& recordId,
                                              const std::vector<std::pair<std::string, std::string>>& edits);

class PlayerModelTest : public engine::test::EngineTest {
 protected:
  explicit PlayerModelTest(std::shared_ptr<Definitions> definitions = BundledGameDefinitions());
  ~PlayerModelTest() override;

  void BuildModel();

  Commands& Cmd() { return game.Facade(); }
  // The player-inventory slot holding the item, -1 when none.
  int32_t SlotOf(const std::string& item);
  void Give(const std::string& item);
  std::string MainHand();
  std::string OffHand();
  engine::Animator& MainAnimator();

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
