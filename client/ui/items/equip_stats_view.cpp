/*
 * Shows the player's combat figures as text and explains them on touch. The figures are read again
 * from the shared logic commands on each frame, so no event has to announce a change. One
 * component remembers the last values it saw, compares the new ones with them and flashes what
 * moved; its start values have to be taken before the first comparison. A second binds one reader
 * function at creation and prints its result. The third builds localised hint texts for as long as
 * a figure is pressed.
 */
#include "client/ui/items/equip_stats_view.h"

#include <cmath>
#include <stdexcept>

#include "client/core/game_core.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/game_localization.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// Dereferences the GameCore instance without a test, so it needs a running core. Start and both
// Update methods check for one before they get here.
Commands& StatsCmd(engine::World& world) { return GameCore::Instance(world)->SharedLogicCommands(); }
float PlayerStat(engine::World& world, Stats stat) { return MemberOf<PlayerStatModuleCmd>(StatsCmd(world))->GetStatValue(stat); }
// Cuts toward zero, so -0.4 gives 0 and not -1. Values that pass through here are compared as ints
// afterwards.
int WholeFigure(float value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

// ---------------------------------------------------------------- the six figures

EquipStatsView::EquipStatsView(const EquipStatsView& original)
    : engine::Behaviour(original),
      _accuracy(original._accuracy),
      _dodge(original._dodge),
      _dps(original._dps),
      _physArmor(original._physArmor),
      _elementalArmor(original._elementalArmor),
      _criticalChance(original._criticalChance),
      _accuracyImage(original._accuracyImage),
      _dodgeImage(original._dodgeImage),
      _dpsdImage(original._dpsdImage),
      _physArmorImage(original._physArmorImage),
      _elementalArmorImage(original._elementalArmorImage),
      _criticalChanceImage(original._criticalChanceImage),
      ScaleValue(original.ScaleValue),
      TimeToScale(original.TimeToScale),
      TimeToReturnScale(original.TimeToReturnScale) {}

// Adds the two hands, each as physical damage per hit times attacks per second, skills included. A
// main hand with 10 damage at 1.5 and an off hand with 4 at 2 give 15 + 8 = 23. Elemental damage
// and critical hits do not enter the sum.
float EquipStatsView::GetDPS() const {
  const PlayerAttackModule& attack = *MemberOf<PlayerAttackModuleCmd>(StatsCmd(GetWorld())).operator->();
  const AttackInfo main = attack.GetMainHandAttackInfoWithSkills();
  const AttackInfo off = attack.GetOffHandAttackInfoWithSkills();
  return main.PhysD * main.ApS + off.PhysD * off.ApS;
}

// Takes the first values, so that the first Update does not compare real figures with the zero
// defaults and flash them as a rise.
void EquipStatsView::Start() {
  engine::World& world = GetWorld();
  // Without a core started_ stays false, and since nothing else sets it, Update then does nothing
  // for this view.
  if (GameCore::Instance(world) == nullptr) return;
  // The accuracy figure stands for all six here: its icon and text colours are the ones each
  // figure returns to after a flash.
  if (engine::Image* image = _accuracyImage.Get()) _cachedImageColor = image->GetColor();
  if (engine::Text* text = _accuracy.Get()) _cachedTextColor = text->GetColor();
  // Accuracy is a figure of the hand's attack, not of the player's stat table (which has no
  // entry for it): the start reads it where every frame does.
  _cachedAccuracy = MemberOf<PlayerAttackModuleCmd>(StatsCmd(world))->GetMainHandAttackInfoWithSkills().Accuracy;
  _cachedDodge = WholeFigure(PlayerStat(world, Stats::Evasion));
  _cachedDps = GetDPS();
  _cachedPhysArmor = WholeFigure(PlayerStat(world, Stats::PhysicalDefence));
  _cachedElementalArmor = WholeFigure(PlayerStat(world, Stats::ElementalDefence));
  _cachedCritical = MemberOf<PlayerAttackModuleCmd>(StatsCmd(world))->GetCurrentWeaponAttackInfoWithSkills().CritChance;
  started_ = true;
}

void EquipStatsView::Update() {
  engine::World& world = GetWorld();
  if (!started_ || GameCore::Instance(world) == nullptr) return;
  const PlayerAttackModule& attack = *MemberOf<PlayerAttackModuleCmd>(StatsCmd(world)).operator->();
  const float accuracy = attack.GetMainHandAttackInfoWithSkills().Accuracy;
  const int dodge = WholeFigure(PlayerStat(world, Stats::Evasion));
  const float dps = GetDPS();
  const int physArmor = WholeFigure(PlayerStat(world, Stats::PhysicalDefence));
  const int elementalArmor = WholeFigure(PlayerStat(world, Stats::ElementalDefence));
  const float critical = attack.GetMainHandAttackInfoWithSkills().CritChance;
  // The generic parameters keep each figure's own type. Dodge and the armours compare as ints,
  // while accuracy, damage per second and critical chance compare as exact floats, so a critical
  // chance going from 0.151 to 0.158 counts as a rise although both show 15%.
  auto changed = [this](auto now, auto& cached, const engine::Ref<engine::Image>& image, const engine::Ref<engine::Text>& text) {
    if (now != cached) {
      if (image && text) DoThings(now > cached ? 1 : -1, *image, *text);
    }
    // Stored even when the icon or text is missing, and in the same frame as the flash, so one
    // change starts one pulse and not a new one every frame.
    cached = now;
  };
  changed(accuracy, _cachedAccuracy, _accuracyImage, _accuracy);
  changed(dodge, _cachedDodge, _dodgeImage, _dodge);
  changed(dps, _cachedDps, _dpsdImage, _dps);
  changed(physArmor, _cachedPhysArmor, _physArmorImage, _physArmor);
  changed(elementalArmor, _cachedElementalArmor, _elementalArmorImage, _elementalArmor);
  changed(critical, _cachedCritical, _criticalChanceImage, _criticalChance);
  // The labels are written on every frame, changed or not, so they are right from the first Update
  // even where nothing flashed.
  if (engine::Text* t = _accuracy.Get()) t->SetText(IntToStringCacher::GetString(world, accuracy));
  if (engine::Text* t = _dps.Get()) t->SetText(IntToStringCacher::GetString(world, dps));
  if (engine::Text* t = _dodge.Get()) t->SetText(IntToStringCacher::GetString(world, dodge));
  if (engine::Text* t = _physArmor.Get()) t->SetText(IntToStringCacher::GetString(world, physArmor));
  if (engine::Text* t = _elementalArmor.Get()) t->SetText(IntToStringCacher::GetString(world, elementalArmor));
  if (engine::Text* t = _criticalChance.Get()) t->SetText(IntToStringCacher::GetString(world, critical * 100.0f) + "%");
}

// Colours icon and text at once, then runs two chained tweens on the icon: up to ScaleValue, then
// back to 1. The start colours come back only when the second ends, which with the default times
// is 0.3 + 0.3 = 0.6 seconds after the change.
void EquipStatsView::DoThings(int comparer, engine::Image& image, engine::Text& text) {
  const engine::Color colour = comparer > 0 ? RaftColors::Green : RaftColors::Red;
  image.SetColor(colour);
  text.SetColor(colour);
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  engine::Transform& icon = image.GetTransform();
  tweens.Restart(&icon);
  // The callbacks run in later frames, when the icon, the text or this view may be gone. They
  // therefore hold Refs and test each one, and take the return time by value so that the way back
  // does not need the view.
  engine::Ref<engine::Image> imageRef(image);
  engine::Ref<engine::Text> textRef(text);
  engine::Ref<EquipStatsView> self(this);
  const float back = TimeToReturnScale;
  tweens.Scale(icon, ScaleValue, TimeToScale).OnComplete([imageRef, textRef, self, back] {
    engine::Image* shown = imageRef.Get();
    if (shown == nullptr) return;
    // The icon returns to a scale of exactly 1 on each axis, not to the scale it had before, so
    // its template scale has to be 1.
    engine::Tweens::Of(shown->GetWorld()).Scale(shown->GetTransform(), engine::Vector3{1, 1, 1}, back).OnComplete([imageRef, textRef, self] {
      EquipStatsView* view = self.Get();
      // The start colours live in the view. If it is gone, the icon has still shrunk back but
      // keeps the flash colour.
      if (view == nullptr) return;
      if (engine::Image* i = imageRef.Get()) i->SetColor(view->_cachedImageColor);
      if (engine::Text* t = textRef.Get()) t->SetColor(view->_cachedTextColor);
    });
  });
}

// ---------------------------------------------------------------- one figure by type

EquipStatValuePanel::EquipStatValuePanel(const EquipStatValuePanel& original)
    : engine::Behaviour(original), _type(original._type), _valueText(original._valueText) {}

// Chooses the reader once, so _type has to be set before Awake, and a later change of it has no
// effect on what is shown. The default None also ends in the throw. The readers hold the world by
// reference and look the module up again on each call, so they never keep a module pointer.
void EquipStatValuePanel::Awake() {
  engine::World& world = GetWorld();
  switch (_type) {
    case EquipPlayerStatsType::PhysArmor:
      _getState = [&world] { return WholeFigure(PlayerStat(world, Stats::PhysicalDefence)); };
      break;
    case EquipPlayerStatsType::PhysDamage:
      // Reads the main hand without skills, unlike the figures in EquipStatsView, so the two can
      // differ for the same weapon.
      _getState = [&world] { return WholeFigure(MemberOf<PlayerAttackModuleCmd>(StatsCmd(world))->GetMainHandAttackInfo().PhysD); };
      break;
    case EquipPlayerStatsType::GearScore:
      _getState = [&world] { return MemberOf<EquipmentModuleCmd>(StatsCmd(world))->GetEquipmentGearScore(); };
      break;
    case EquipPlayerStatsType::SumDamage:
      _getState = [&world] { return WholeFigure(MemberOf<PlayerAttackModuleCmd>(StatsCmd(world))->GetSumDamage()); };
      break;
    default:
      throw std::logic_error("a stat value panel cannot show the stat type " + std::to_string(static_cast<int>(_type)));
  }
}

void EquipStatValuePanel::Update() {
  engine::Text* text = _valueText.Get();
  // Calling an empty std::function throws, so a panel whose Awake chose no reader stops here. The
  // core is tested on each frame because the readers dereference it.
  if (text == nullptr || !_getState || GameCore::Instance(GetWorld()) == nullptr) return;
  text->SetText(IntToStringCacher::GetString(GetWorld(), _getState()));
}

// ---------------------------------------------------------------- the figures' hints

EquipPlayerStatsTouchHandler::EquipPlayerStatsTouchHandler(const EquipPlayerStatsTouchHandler& original)
    : engine::Behaviour(original), _type(original._type) {}

bool EquipPlayerStatsTouchHandler::HintTexts(std::string& title, std::string& description) const {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  // The name becomes part of both keys, capitals included: "dodge" asks for stat_dodge_key and
  // stat_dodge_desc. A changed spelling asks for a different text.
  auto byName = [&](const char* name) {
    title = texts.TryLocalize(std::string("stat_") + name + "_key");
    description = texts.TryLocalize(std::string("stat_") + name + "_desc");
  };
  switch (_type) {
    case EquipPlayerStatsType::None:
      // Leaves both strings untouched, and the false result keeps OnPointerDown from showing an
      // empty hint.
      return false;
    case EquipPlayerStatsType::Dodge:
      byName("dodge");
      return true;
    case EquipPlayerStatsType::Accuracy:
      byName("accuracy");
      return true;
    case EquipPlayerStatsType::Dps:
      byName("dps");
      return true;
    case EquipPlayerStatsType::PhysArmor:
      byName("PhysArmor");
      return true;
    case EquipPlayerStatsType::PhysDamage:
      byName("PhysDamage");
      return true;
    case EquipPlayerStatsType::GearScore:
      byName("GearScore");
      return true;
    case EquipPlayerStatsType::SumDamage:
      byName("SumDamage");
      return true;
    case EquipPlayerStatsType::ElementalArmor:
      byName("elementalArmor");
      description += " ";
      return true;
    case EquipPlayerStatsType::CriticalChance: {
      title = texts.TryLocalize("stat_criticalChance_key");
      const Commands& commands = StatsCmd(world);
      const PlayerAttackModule& attack = *MemberOf<PlayerAttackModuleCmd>(commands).operator->();
      // One line per hand: the chance in percent, then the damage of a critical hit. A chance of
      // 0.25 with 20 damage and a multiplier of 2 gives 25 and 40. The percentage is not truncated
      // first, as it is in the view's label.
      auto line = [](const AttackInfo& info) {
        return FormatArg(info.CritChance * 100.0f).Format("") + "%/" + FormatArg(info.PhysD * info.CritMult).Format("") + "\n";
      };
      description = texts.TryLocalize("stat_criticalChance_desc") + "\n" + line(attack.GetMainHandAttackInfoWithSkills());
      // The off hand gets its own line only with a pair of weapons, since its figures can differ
      // from the main hand's.
      if (MemberOf<EquipmentModuleCmd>(commands)->IsPairWeapon()) description += line(attack.GetOffHandAttackInfoWithSkills());
      return true;
    }
  }
  // Reached only by a number outside the enum, for example from a badly filled template; it is
  // treated like None.
  return false;
}

void EquipPlayerStatsTouchHandler::OnPointerDown(engine::PointerEventData&) {
  std::string title;
  std::string description;
  if (!HintTexts(title, description)) return;
  // The hint is placed at this component's own position, not at the finger's, so it appears in the
  // same place wherever the figure is touched.
  const engine::Vector3 at = GetTransform().Position();
  HintView::ShowFor(GetWorld(), title, description, {at.x, at.y}, 1.0f);
}

// Hides without looking at the type, so a press that showed nothing also ends with this call.
void EquipPlayerStatsTouchHandler::OnPointerUp(engine::PointerEventData&) { HintView::Hide(GetWorld()); }

}  // namespace cairn::ui
