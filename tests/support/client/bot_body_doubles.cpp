#include "tests/support/client/bot_body_doubles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "client/ai/body/bot_controller.h"
#include "client/ai/senses/bot_senses.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/render/renderer.h"
#include "engine/ui/scene_picture.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/local_game.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

// Each call overwrites the last one's values. Weapon and attack are copied, but animator, effects
// and body stay pointers and are valid only as long as their objects.
void RecordingBotAttacker::Init(engine::Animator* animator, const Weapon& weapon, const AttackInfo& attack,
                                BotTemporaryEffectHandler* effects, const std::string& nameKey, engine::Transform& body) {
  ++Inits;
  InitAnimator = animator;
  InitWeapon = weapon;
  InitAttack = attack;
  InitEffects = effects;
  InitNameKey = nameKey;
  InitBody = &body;
}

// A null list is kept as nullopt and so stays distinct from an empty one.
void RecordingAiStates::Setup(const std::vector<std::string>* spawnBehaviorVariant, const std::vector<std::string>* statesId) {
  ++Setups;
  SpawnStates = spawnBehaviorVariant != nullptr ? std::optional(*spawnBehaviorVariant) : std::nullopt;
  States = statesId != nullptr ? std::optional(*statesId) : std::nullopt;
}

bool SensingBot::IsInHearZone(engine::Vector3 point) const {
  return BotSenses::IsInHearZone(GetTransform().Position(), point, HearingRadius);
}

bool SensingBot::IsInVision(engine::Vector3 point) const {
  return BotSenses::IsInVision(GetTransform().Position(), GetTransform().Forward(), point, VisionAngle, VisionRadius);
}

namespace {

std::string BundledText() {
  std::ifstream in(BundledDefinitionsPath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the record of the text that begins with start lies: its first character and its length
// (without the comma that ends its line).
std::pair<size_t, size_t> RecordIn(const std::string& text, const std::string& start) {
  const auto at = text.find(start);
  if (at == std::string::npos) throw std::runtime_error("the bundled definitions hold no record " + start);
  // A record fills one line. For a line ending in a comma, \r and \n, the end moves back over the
  // \r and then the comma, so a replaced record keeps its separator.
  size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  while (end > at && (text[end - 1] == ',' || text[end - 1] == '\r')) --end;
  return {at, end - at};
}

void ReplaceOnce(std::string& record, const std::string& from, const std::string& to) {
  const auto at = record.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in the record " + record.substr(0, 40));
  record.replace(at, from.size(), to);
}

}  // namespace

std::string BundledCrabRecord(const std::vector<std::pair<std::string, std::string>>& replacements) {
  const std::string bundled = BundledText();
  const auto [at, length] = RecordIn(bundled, R"({"id": "\"crab\"", "prefabNames")");
  std::string crab = bundled.substr(at, length);
  // Replacements run in order on the text already changed, so a later from can match what an
  // earlier to put in.
  for (const auto& [from, to] : replacements) ReplaceOnce(crab, from, to);
  return crab;
}

RecordEdit InPlaceOfBundledEnemy(const std::string& id, std::string record) {
  return {R"({"id": "\")" + id + R"(\"", "prefabNames")", "", std::move(record)};
}

std::shared_ptr<Definitions> BundledDefinitionsWith(const std::vector<std::string>& tables, const std::vector<RecordEdit>& edits) {
  std::string bundled = BundledText();
  for (const RecordEdit& edit : edits) {
    // Searched anew for each edit, since an earlier one may have changed the length of the text
    // before this record.
    const auto [at, length] = RecordIn(bundled, edit.Start);
    std::string record = edit.To;
    if (!edit.From.empty()) {
      record = bundled.substr(at, length);
      ReplaceOnce(record, edit.From, edit.To);
    }
    bundled.replace(at, length, record);
  }
  std::string extra;
  for (const std::string& table : tables) extra += ",\n  " + table;
  // The last bracket closes the document's list. Each extra table brings its own leading comma, so
  // [A] with B becomes [A, B].
  const auto end = bundled.rfind(']');
  return GameDefinitionsFromText(bundled.substr(0, end) + extra + "\n]");
}

void DrawHealthBar(engine::ui::ScenePicture& picture, const SpriteRendererHealthBar& bar) {
  // Damage is drawn first so that the health line lies over it.
  for (FilledSpriteRenderer* fill : {bar.Damage(), bar.Health()}) {
    if (fill == nullptr) continue;
    const engine::Bounds box = fill->GetComponent<engine::SpriteRenderer>()->WorldBounds();
    const engine::Vector3 left(box.Min().x, box.center.y, box.center.z);
    const engine::Color colour = fill == bar.Damage() ? engine::Color::White() : fill->GetColor();
    picture.Line(left, left + engine::Vector3(box.Size().x * fill->FillAmount(), 0, 0), colour, 14.0f);
  }
}

bool TestBotMob::IsDead() const {
  const auto* body = GetComponent<BotController>();
  return body != nullptr && body->IsDead();
}

PlacedBot PlaceBot(engine::World& world, const std::string& templatePath, const std::string& configId, engine::Vector3 at,
                   const std::string& spawnBehaviourId, const std::function<void(engine::GameObject&)>& prepare) {
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(templatePath);
  if (original == nullptr) throw std::logic_error("no enemy template \"" + templatePath + "\"");
  engine::GameObject& made = world.Instantiate(*original, at, engine::Quaternion::Identity());
  // Asleep while its world object joins, as a placed enemy's object is.
  made.SetActive(false);
  PlacedBot placed{&made, made.GetComponent<BotController>(), &made.AddComponent<TestBotMob>()};
  placed.Mob->ConfigIdValue = configId;
  made.SetActive(true);
  if (placed.Body == nullptr) throw std::logic_error("the template \"" + templatePath + "\" has no enemy body");
  // A Ref, because the callback can outlive the mob; Get then gives null and the death is dropped.
  engine::Ref<TestBotMob> mob = placed.Mob;
  placed.Body->OnDie = [mob](const std::optional<std::string>& source, ItemType type) {
    if (TestBotMob* m = mob.Get()) m->Deaths.emplace_back(source, type);
  };
  if (prepare) prepare(made);
  placed.Body->Setup(configId, spawnBehaviourId);
  return placed;
}

}  // namespace cairn::testsupport
