// The presets document and the rigs are checked at load: a fault is refused with its place,
// never met later as an index error.

#include "client/character/animation/animation_presets_json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/animator_controller_json.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// Stream buffer iterators copy the file as it stands, whitespace included; the empty braces are
// the end-of-stream iterator.
std::string Bundled(const char* file) {
  std::ifstream in(testsupport::BundledDataDir() / "Animation" / file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Returns the message of the refusal, or "(read)" when the text was accepted, so a fault that
// slips through fails the caller's search with a clear printout. Only AnimationPresetsError is
// caught; another exception type escapes and fails the test.
std::string Refusal(const std::string& text) {
  try {
    ReadAnimationPresets(text, "PlayerAnimations");
  } catch (const AnimationPresetsError& e) {
    return e.what();
  }
  return "(read)";
}

TEST(AnimationPresetsJsonTest, TheBundledPresetsRead) {
  const AnimationPresetsDocument doc = ReadAnimationPresets(Bundled("PlayerAnimations.json"), "PlayerAnimations");
  // A fatal assertion is needed because both pointers must be set before Character is dereferenced
  // below.
  ASSERT_TRUE(doc.Character && doc.Inventory);
  const auto& dual = doc.Character->GetPreset(EquippedWeaponMode::Dual);
  const auto& attack = dual.GetRandomAttack(ItemType::DualSword, EquippedWeaponMode::Dual, nullptr, Gender::Female, 1);
  // The field is read directly. GetClip would fall back to the man clip and hide a missing woman
  // clip.
  ASSERT_TRUE(attack.WomanClip);
  // rfind limited to position 0 returns 0 only when the name starts with the prefix. The rest of
  // the name is left open, since it depends on the clip drawn.
  EXPECT_EQ(attack.WomanClip->Name.rfind("Dual_Attack", 0), 0u);
  // Strike and swing events sit at the clips' key frames.
  EXPECT_FALSE(attack.WomanClip->Events.empty());
  EXPECT_EQ(doc.Character->Stun.GetClip(Gender::Male)->Name, "Stun_M");
}

TEST(AnimationPresetsJsonTest, FaultsAreRefusedWithTheirPlace) {
  const nlohmann::json bundled = nlohmann::json::parse(Bundled("PlayerAnimations.json"));
  // Pointer is the JSON pointer of the spot to damage, Value is what gets written there, and Place
  // is the start of the expected message.
  struct Case {
    const char* Pointer;
    nlohmann::json Value;
    const char* Place;
  };
  const Case cases[] = {
      {"/presets/Dual/attacks/0/clips", nlohmann::json::array(), "presets.Dual.attacks[0].clips: the list is empty"},
      {"/presets/Unarmed/deaths", nlohmann::json::array(), "presets.Unarmed.deaths: the list is empty"},
      {"/presets/TwoHanded/moves/0/idle", nlohmann::json::array(), "presets.TwoHanded.moves[0].idle: the list is empty"},
      {"/presets/OneHanded/attacks/1/clips/0/man", "Nowhere", "presets.OneHanded.attacks[1].clips[0].man: no clip"},
      {"/presets/Unarmed/moves/0/itemType", "Spoon", "presets.Unarmed.moves[0].itemType: no item type"},
      {"/presets/Dual/attacks/0/speed", 2, "presets.Dual.attacks[0]: unknown member \"speed\""},
      {"/inventory/Dual", nlohmann::json::array(), "inventory.Dual: the list is empty"},
      {"/clips/0/length", -1, "clips[0].length"},
  };
  for (const Case& c : cases) {
    // Every case damages a fresh copy, so exactly one fault is present and an earlier one cannot
    // mask it.
    nlohmann::json doc = bundled;
    // Writing through a pointer replaces an existing value or adds a new key to its object. That
    // is how the "speed" member gets in.
    doc[nlohmann::json::json_pointer(c.Pointer)] = c.Value;
    const std::string refusal = Refusal(doc.dump());
    EXPECT_NE(refusal.find(std::string("presets \"PlayerAnimations\": ") + c.Place), std::string::npos) << refusal;
  }
  nlohmann::json noDual = bundled;
  // The table can only assign values, so a missing member needs its own case.
  noDual["presets"].erase("Dual");
  EXPECT_NE(Refusal(noDual.dump()).find("presets: \"Dual\" is missing"), std::string::npos);
  EXPECT_NE(Refusal("{\"clips\": [").find("(document)"), std::string::npos);
  // Two thousand open brackets test deep nesting: the reader must answer with a refusal, not
  // exhaust the stack.
  EXPECT_NE(Refusal(std::string(2000, '[')).find("(document)"), std::string::npos);
}

TEST(AnimationPresetsJsonTest, ARigWithoutABaseClipIsRefused) {
  // The factories may return null hooks because no animator runs this controller; just its clips
  // are checked.
  EXPECT_NO_THROW(CheckRigBaseClips(*engine::ReadAnimatorController(Bundled("PlayerRig.json"), {
      {"IdleStateBehaviour", [] { return std::unique_ptr<engine::StateHook>(); }},
      {"ExitIdleBehaviour", [] { return std::unique_ptr<engine::StateHook>(); }},
      {"AttackStateBehaviour", [] { return std::unique_ptr<engine::StateHook>(); }},
      {"UsingStateBehaviour", [] { return std::unique_ptr<engine::StateHook>(); }}})));
  // This rig is well formed and has its Idle clip, so it is read without complaint and the refusal
  // comes from the base clip check.
  const auto rig = engine::ReadAnimatorController(R"({"name": "Thin", "clips": [{"name": "Idle", "length": 1}],
    "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]}}]})",
                                                  {});
  try {
    CheckRigBaseClips(*rig);
    // Without this line the test would pass silently if nothing were thrown.
    ADD_FAILURE() << "a rig without the base clips was accepted";
  } catch (const AnimationPresetsError& e) {
    EXPECT_STREQ(e.what(), "animator controller \"Thin\": no base clip is named \"SpecialIdle\", which the animation switchers override");
  }
}

}  // namespace
}  // namespace cairn
