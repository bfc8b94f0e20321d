#pragma once
// A game for client tests, as the game plays locally: the definitions (the bundled document
// unless given), a new game on two cores on the double executor, the two compared after every
// command (their serialised states too) and the first core's JSON save written to a temporary
// folder, the logic clock following the world's wall clock, and the world's GameCore made and
// initialised with it (or, with CoreStart::Later, only when the test calls InitializeCore, to
// play a client part that starts before the game core is ready). Failed commands are kept
// instead of raised.
//
//   engine::test::EngineHarness engine;
//   testsupport::LocalGame game(engine.world);
//   MemberOf<StoragesModuleCmd>(game.Facade()).Swap(...);   // one command on both cores
//   EXPECT_TRUE(game.CoresAgree());
//
// Only this file's .cpp sees the facade's and the cores' headers: a test that calls a few facade
// members includes logic/commands/commands_member.h and those members' headers
// (logic/commands/members/) itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cairn {
class Commands;
class Definitions;
class GameCore;
class SharedLogicCore;
class SystemTimer;
namespace engine {
class World;
}
}  // namespace cairn

namespace cairn::testsupport {

// The bundled definitions, loaded once for the process.
std::shared_ptr<Definitions> BundledGameDefinitions();
// A document's text loaded with the game's record types.
std::shared_ptr<Definitions> GameDefinitionsFromText(const std::string& document);
// A logic clock on the world's wall clock (milliseconds since 1970), so running frames moves it.
std::shared_ptr<SystemTimer> WorldWallClockTimer(engine::World& world);

enum class CoreStart { Now, Later };

class LocalGame {
 public:
  explicit LocalGame(engine::World& world, std::shared_ptr<Definitions> definitions = BundledGameDefinitions(),
                     CoreStart start = CoreStart::Now);
  ~LocalGame();
  LocalGame(const LocalGame&) = delete;
  LocalGame& operator=(const LocalGame&) = delete;

  GameCore& Root() const;
  // Wires the logic into the root, which pushes GameCoreInitializeEvent; once, and only after
  // CoreStart::Later (std::logic_error otherwise).
  void InitializeCore();
  Commands& Facade() const;
  SharedLogicCore& FirstCore() const;
  SharedLogicCore& SecondCore() const;
  // Both cores hold the same all-modules hash and the same serialised states.
  bool CoresAgree() const;
  // Where the first core's JSON save is written after each command.
  std::string SavePath() const;
  // The failure texts of the commands that failed, in order.
  const std::vector<std::string>& Failures() const;
  // The executor's log: the id of every command both cores ran, in order.
  const std::vector<int32_t>& CommandsRun() const;

 private:
  struct Parts;
  std::shared_ptr<Parts> parts_;
  GameCore* root_ = nullptr;
};

}  // namespace cairn::testsupport
