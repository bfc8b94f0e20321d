// The action buttons read through the world's input: pressed on screen (the virtual registry the
// button widgets write) or scripted as device buttons.

#include <gtest/gtest.h>

#include "client/character/input/button_inputs.h"
#include "engine/input/input.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class ButtonInputsTest : public engine::test::EngineTest {
 protected:
  engine::Input& input = engine::Input::Of(world);
  AttackInput attack;
  UseInput use;

  struct Read {
    bool attack, use, secondUse;
    bool operator==(const Read&) const = default;
  };
  Read ReadAll() {
    Read r{true, true, true};
    attack.SetInputs(input, r.attack, r.use);
    use.SetInputs(input, r.secondUse);
    return r;
  }
};

TEST_F(ButtonInputsTest, EachButtonCountsWhileItIsHeld) {
  EXPECT_EQ(ReadAll(), (Read{false, false, false}));  // unknown buttons are not held

  const engine::VirtualButton fire = input.Virtual().RegisterButton("Fire1");
  fire.Pressed();
  input.Play(engine::InputScript().Press(1, "Fire3"));
  Step();
  EXPECT_EQ(ReadAll(), (Read{true, false, true}));
  Step();  // held, not just pressed: still read in later frames
  EXPECT_EQ(ReadAll(), (Read{true, false, true}));

  fire.Released();
  input.Play(engine::InputScript().Press(1, "Fire2").Release(1, "Fire3"));
  Step();
  EXPECT_EQ(ReadAll(), (Read{false, true, false}));

  // Renamed buttons are read by their new names.
  attack._useInput = "Fire3";
  use._useInput = "Fire2";
  EXPECT_EQ(ReadAll(), (Read{false, false, true}));
}

}  // namespace
}  // namespace cairn
