#pragma once
// The player's on-screen action buttons as the player input reads them each frame: attack and
// use ("Fire1", "Fire2") and the second use button ("Fire3"). A button counts while it is held.

#include <string>

namespace cairn {

namespace engine {
class Input;
}

class AttackInput {
 public:
  // The held states of the attack and the use button, also kept as the last states.
  void SetInputs(const engine::Input& input, bool& isAttack, bool& isUse);

  std::string _attackInput = "Fire1";
  std::string _useInput = "Fire2";

 private:
  bool _isAttack = false;
  bool _isUse = false;
};

class UseInput {
 public:
  void SetInputs(const engine::Input& input, bool& isUse);

  std::string _useInput = "Fire3";

 private:
  bool _isUse = false;
};

}  // namespace cairn
