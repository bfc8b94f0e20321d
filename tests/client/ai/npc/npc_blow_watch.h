#pragma once
// What the NPC island tests watch of the player as an NPC's blows land: the health in the logic
// (read here, since states and decisions cannot share a file with the facade's header: both name
// an IStateConfig and a Decision of their own), never rising, with both cores agreeing.
//
//   npctest::BlowWatch watch(isle.Game);
//   events.AddAttackEvent([&] { watch.OnBlow(); });   // after the attack handler's own
//   EXPECT_GT(watch.Hurt, 0);

namespace cairn::testsupport {
class LocalGame;
}

namespace cairn::npctest {

float PlayerHealth(const testsupport::LocalGame& game);

class BlowWatch {
 public:
  explicit BlowWatch(const testsupport::LocalGame& game);
  // Once a blow has been dealt: a dodge leaves the health, a hit lowers it; never higher.
  void OnBlow();

  int Blows = 0;
  int Hurt = 0;
  // The health after the last blow.
  float Health;

 private:
  const testsupport::LocalGame* _game;
};

}  // namespace cairn::npctest
