/*
 * Polls the configured buttons through GetButton and hands each held state to the caller,
 * overwriting the output arguments and the stored states on every call.
 */
#include "client/character/input/button_inputs.h"

#include "engine/input/input.h"

namespace cairn {

void AttackInput::SetInputs(const engine::Input& input, bool& isAttack, bool& isUse) {
  _isAttack = input.GetButton(_attackInput);
  _isUse = input.GetButton(_useInput);
  isAttack = _isAttack;
  isUse = _isUse;
}

void UseInput::SetInputs(const engine::Input& input, bool& isUse) {
  _isUse = input.GetButton(_useInput);
  isUse = _isUse;
}

}  // namespace cairn
