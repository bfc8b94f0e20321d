/*
 * Turns pet and ability records into the texts, hints, icons and model names the pets screens
 * show. A typical call fetches the definitions, finds the matching record by scan or by id, and
 * then localizes a key built from it or loads its image. Nothing is kept between calls, so changed
 * definitions or language take effect at the next call. Functions that set a picture hide it first
 * and show it again only once they have something to show. Where several records match, the first
 * in the definitions' order wins.
 */
#include "client/ui/pets/pets_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/pets/pets_module.h"
#include "logic/survival/game_constants_def.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// The cast to unsigned char is required: std::tolower is undefined for negative values, which
// bytes above 127 can be where char is signed. It works byte by byte, so in the default C locale
// multi-byte UTF-8 letters pass through unchanged.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

const PetsRaritySettings* FirstRaritySettings(const IDefinitions& definitions, PetRarityType type) {
  for (const PetsRaritySettings* settings : AllOrNone<PetsRaritySettings>(definitions))
    if (settings->RarityType == type) return settings;
  return nullptr;
}

// The load refuses a rarity id that names no config, so Get finds it.
const RarityConfig& ConfigOf(const IDefinitions& definitions, const PetsRaritySettings& settings) {
  // Dereferenced without a check, so callers first rule out an empty RarityId, as both rarity
  // texts do.
  return *definitions.Get<RarityConfig>(std::string_view(settings.RarityId));
}

std::string Text(engine::World& world, std::string_view key) { return GameLocalization::Of(world).TryLocalize(key); }

// Picture shown with the named image when it loads, else left hidden.
void ShowIcon(engine::World& world, const std::string& name, engine::Image* picture) {
  if (picture == nullptr) return;
  GameItemExtensions::SpriteRef sprite = GameItemExtensions::TryLoadIcon(world, name);
  // On a failed load the picture is left as it was, and this function never hides it. Callers
  // therefore run Hide first; otherwise the previous image would stay on screen.
  if (!sprite) return;
  // The sprite is set before the object is switched on, so the old image is never shown in
  // between.
  picture->SetSprite(sprite);
  picture->GetGameObject().SetActive(true);
}

void Hide(engine::Image* picture) {
  if (picture != nullptr) picture->GetGameObject().SetActive(false);
}

template <class Pick>
const PetsTypesSettings* FirstSettings(const IDefinitions& definitions, Pick pick) {
  for (const PetsTypesSettings* settings : AllOrNone<PetsTypesSettings>(definitions))
    if (pick(*settings)) return settings;
  return nullptr;
}

// All three fields must be equal. Any in a record is compared here as an ordinary value, not as a
// wildcard; the callers widen the match afterwards if this finds nothing.
const PetsTypesSettings* ExactSettings(const IDefinitions& definitions, const PetState& pet) {
  return FirstSettings(definitions, [&pet](const PetsTypesSettings& s) {
    return s.Stage == pet.Stage && s.Type == pet.Type && s.Gender == pet.Gender;
  });
}

bool GenderFits(const PetsTypesSettings& s, const PetState& pet) {
  return s.Gender == pet.Gender || s.Gender == PetGender::Any;
}

}  // namespace

// A level of -1 stands for unknown and shows as "?"; other values, 0 included, are printed as
// numbers.
std::string PetsUtils::GetFormattedPetLevel(engine::World& world, int level) {
  return GameLocalization::Of(world).LocalizeFormat(
      "pet_level_key", {level == -1 ? FormatArg("?") : FormatArg(level)});
}

std::string PetsUtils::GetFormattedRarity(engine::World& world, PetRarityType type, bool capitalize) {
  const IDefinitions* definitions = hud::Definitions(world);
  if (definitions == nullptr) return {};
  const PetsRaritySettings* settings = FirstRaritySettings(*definitions, type);
  if (settings == nullptr || settings->RarityId.empty()) return {};
  const RarityConfig& config = ConfigOf(*definitions, *settings);
  std::string text = Text(world, config.LocalizationKey);
  // Has to happen before the colouring: UppercaseFirst lowercases everything after the first
  // character and would alter the colour markup as well.
  if (capitalize) text = UppercaseFirst(text);
  return GameItemExtensions::ColorizeForRichText(text, config.TextColor);
}

// The key comes from the enumerator's name in lower case, so renaming an enumerator changes the
// key that is looked up. A value without a name gives "ability_rarity__key". Without definitions,
// or with an empty RarityId, the text is returned uncoloured.
std::string PetsUtils::GetFormattedAbilityRarity(engine::World& world, PetRarityType type) {
  std::string text = Text(world, "ability_rarity_" + Lower(EnumName(type).value_or("")) + "_key");
  const IDefinitions* definitions = hud::Definitions(world);
  if (definitions == nullptr) return text;
  const PetsRaritySettings* settings = FirstRaritySettings(*definitions, type);
  // Missing settings raise an error here, whereas GetFormattedRarity returns an empty text for
  // them. The hint builders call this function, so the error passes through them too.
  if (settings == nullptr)
    throw DefinitionNotFoundError("PetsRaritySettings of rarity " + std::to_string(static_cast<int32_t>(type)));
  if (settings->RarityId.empty()) return text;
  return GameItemExtensions::ColorizeForRichText(text, ConfigOf(*definitions, *settings).TextColor);
}

// Lowercases the rest as well: "SUPER rare" becomes "Super rare".
std::string PetsUtils::UppercaseFirst(const std::string& str) {
  if (str.empty()) return {};
  std::string result = Lower(str);
  result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  return result;
}

std::string PetsUtils::GetAbilityTypeName(engine::World& world, PetAbilityType type) {
  return Text(world, Lower(EnumName(type).value_or("")) + "_pet_abilities_key");
}

std::string PetsUtils::GetAbilityGroupTitle(engine::World& world, const std::string& groupId) {
  return Text(world, groupId + "_key");
}

std::string PetsUtils::GetAbilityGroupDescription(engine::World& world, const std::string& groupId) {
  return Text(world, groupId + "_base_description");
}

std::string PetsUtils::GetAbilityPowerDescription(engine::World& world, const PetsAbility& abilityDef,
                                                  const PetAbility& ability) {
  const std::string format = Text(world, abilityDef.GroupId + "_power_description");
  // Percentages are stored as fractions, so 0.125 becomes 12.5 before it is formatted.
  float power = ability.Power;
  if (abilityDef.ImpactType == ImpactType::Pct) power *= 100.0f;
  const double rounded = std::nearbyint(static_cast<double>(power) * 100.0) / 100.0;  // halves to even
  // Counts in hundredths to see whether the value is whole after rounding. 12.003 rounds to 12.00,
  // which is 1200 hundredths with remainder 0, and prints "12"; 12.5 gives 1250 with remainder 50
  // and prints "12.50". The inner rounding removes the small error that multiplying by 100 can
  // bring in. Negative values work too, since a remainder of -0.0 equals 0.0.
  const bool whole = std::fmod(std::nearbyint(rounded * 100.0), 100.0) == 0.0;
  // The unrounded power is what gets formatted; the rounded value only picks the pattern.
  const std::string value = FormatArg(power).Format(whole ? "0" : "0.00");
  return FormatComposite(format, {FormatArg(value)});
}

std::string PetsUtils::GetLockLevelText(engine::World& world, int level) {
  return GameLocalization::Of(world).LocalizeFormat(
      "pet_level_lock_key", {level == -1 ? FormatArg("???") : FormatArg(level)});
}

std::string PetsUtils::GetLockLevelText(engine::World& world, const PetsStoragesController& infoProvider,
                                        PetStorageType type, int index) {
  return GetLockLevelText(world, infoProvider.GetStorageElementLock(type, index));
}

std::string PetsUtils::GetStatsDescription(engine::World& world, const PetState& petState) {
  Commands* commands = hud::Facade(world);
  if (commands == nullptr) return {};
  // Only the pet's id is used: the numbers come from the pets module, not from the state passed
  // in.
  const PetStats stats = MemberOf<PetsModuleCmd>(*commands)->GetPetStats(petState.PetId);
  std::string line;
  auto add = [&line](std::string_view icon, float value) {
    line += GameItemExtensions::GetRichTextSprite(icon) + FormatComposite(" {0} ", {FormatArg(value)});
  };
  // Damage and speed are left out when smaller than 0.1 in either direction, while the critical
  // chance is left out only when exactly 0. Each piece ends in a space, so they can be joined
  // without separators and the finished line ends in a space too.
  if (std::fabs(stats.PhysD) >= 0.1f) add("IconPhysD", stats.PhysD);
  if (std::fabs(stats.ApS) >= 0.1f) add("IconApS", stats.ApS);
  if (stats.CritChance != 0.0f) {
    add("IconCritChance", stats.CritChance);
    // The multiplier depends on the chance: with a chance of 0 and a multiplier of 1.5 neither is
    // shown.
    if (stats.CritMult != 0.0f)
      line += FormatComposite("{0} {1} ", {FormatArg(GameItemExtensions::GetRichTextSprite("IconCritMult")),
                                           FormatArg(stats.CritMult)});
  }
  return line;
}

void PetsUtils::SetupIcon(engine::World& world, const PetState* petState, engine::Image* picture) {
  // Comes before the early return so that a missing pet or missing definitions clears the picture
  // instead of leaving the previous pet's icon.
  Hide(picture);
  const IDefinitions* definitions = hud::Definitions(world);
  if (petState == nullptr || definitions == nullptr) return;
  const PetState& pet = *petState;
  const PetsTypesSettings* settings = ExactSettings(*definitions, pet);
  if (settings == nullptr)
    settings = FirstSettings(*definitions, [&pet](const PetsTypesSettings& s) {
      // The stage must still match; type and gender may each be Any. The first fit wins, so a
      // record with Any for both, listed ahead of one with the pet's own type and Any gender, is
      // the one used.
      return s.Stage == pet.Stage && (s.Type == pet.Type || s.Type == PetType::Any) && GenderFits(s, pet);
    });
  if (settings != nullptr) ShowIcon(world, settings->PetIcon, picture);
}

// The returned pointer refers to a record held by the definitions, so callers must not delete it.
const PetsAbility* PetsUtils::FindAbility(const IDefinitions& definitions, const PetAbility& ability) {
  const PetsAbility* record = nullptr;
  return definitions.TryGetValue<PetsAbility>(static_cast<int32_t>(ability.AbilityId.Value), record) ? record : nullptr;
}

void PetsUtils::SetupIcon(engine::World& world, const PetAbility& ability, engine::Image* picture) {
  Hide(picture);
  const IDefinitions* definitions = hud::Definitions(world);
  const PetsAbility* record = definitions == nullptr ? nullptr : FindAbility(*definitions, ability);
  // The icon is named after the group, so abilities of one group share it whatever their rarity;
  // SetupRarity shows the difference.
  if (record != nullptr) ShowIcon(world, GetAbilityGroupIconName(record->GroupId), picture);
}

void PetsUtils::SetupAbilityGroupIcon(engine::World& world, const std::string& groupId, engine::Image* picture) {
  Hide(picture);
  ShowIcon(world, GetAbilityGroupIconName(groupId), picture);
}

void PetsUtils::SetupRarity(engine::World& world, const PetAbility& ability, engine::Image* picture) {
  Hide(picture);
  const IDefinitions* definitions = hud::Definitions(world);
  const PetsAbility* record = definitions == nullptr ? nullptr : FindAbility(*definitions, ability);
  // Without a record the picture stays hidden from the call above.
  if (record != nullptr) GameItemExtensions::SetupRarity(*definitions, static_cast<const IWithPetRarity&>(*record), picture);
}

std::optional<HintData> PetsUtils::GetAbilityHintData(engine::World& world, const PetAbility& ability,
                                                      engine::Vector2 position) {
  const IDefinitions* definitions = hud::Definitions(world);
  const PetsAbility* record = definitions == nullptr ? nullptr : FindAbility(*definitions, ability);
  // Leaves before any text is built, so callers must be ready to show no hint at all.
  if (record == nullptr) return std::nullopt;
  HintData hint;
  hint.Position = position;
  hint.TitleText = GetAbilityGroupTitle(world, record->GroupId);
  hint.RarityText = GetFormattedAbilityRarity(world, record->RarityType);
  std::transform(hint.RarityText.begin(), hint.RarityText.end(), hint.RarityText.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  hint.DescriptionText = GetAbilityPowerDescription(world, *record, ability);
  hint.BGAlpha = 1.0f;
  return hint;
}

HintData PetsUtils::GetAbilityGroupHintData(engine::World& world, const std::string& groupId, engine::Vector2 position) {
  // The heading is written in any case. With no definitions or no abilities in the group it is the
  // whole main text, and a hint is still returned, unlike in GetAbilityHintData.
  std::string text = Text(world, "pets_abilities_and_power") + "\n";
  std::vector<const PetsAbility*> group;
  if (const IDefinitions* definitions = hud::Definitions(world))
    for (const PetsAbility* ability : AllOrNone<PetsAbility>(*definitions))
      if (ability->GroupId == groupId) group.push_back(ability);
  // Orders the lines by the numeric value of the rarity; the stable sort keeps abilities of equal
  // rarity in the definitions' order.
  std::stable_sort(group.begin(), group.end(),
                   [](const PetsAbility* a, const PetsAbility* b) { return a->RarityType < b->RarityType; });
  for (std::size_t i = 0; i < group.size(); ++i) {
    const PetsAbility& ability = *group[i];
    const bool pct = ability.ImpactType == ImpactType::Pct;
    // Scales both ends of the range alike: a percentage ability with powers 0.25 to 0.5 reads
    // "25-50%", while other abilities show their stored numbers without a sign.
    const float scale = pct ? 100.0f : 1.0f;
    text += FormatComposite(pct ? "- {0} \u2014 {1}-{2}%" : "- {0} \u2014 {1}-{2}",
                            {FormatArg(Lower(GetFormattedAbilityRarity(world, ability.RarityType))),
                             FormatArg(ability.MinPower * scale), FormatArg(ability.MaxPower * scale)});
    if (i + 1 < group.size()) text += "\n";
  }
  HintData hint;
  hint.Position = position;
  hint.TitleText = GetAbilityGroupTitle(world, groupId);
  hint.MainDataText = text;
  hint.DescriptionText = GetAbilityGroupDescription(world, groupId);
  hint.BGAlpha = 1.0f;
  return hint;
}

std::string PetsUtils::GetPrefabName(engine::World& world, const PetState& petState, PetPrefabType type) {
  const IDefinitions* definitions = hud::Definitions(world);
  if (definitions == nullptr) return {};
  const PetState& pet = petState;
  const PetsTypesSettings* settings = ExactSettings(*definitions, pet);
  // The model needs the pet's own type: Any matches here only for the gender.
  if (settings == nullptr)
    settings = FirstSettings(*definitions, [&pet](const PetsTypesSettings& s) {
      return s.Stage == pet.Stage && s.Type == pet.Type && GenderFits(s, pet);
    });
  // An empty name means that no model fits, so callers should check for it before loading.
  return settings == nullptr ? std::string() : GetPrefabName(*settings, type);
}

std::string PetsUtils::GetPrefabName(const PetsTypesSettings& settings, PetPrefabType type) {
  // There is no default case: a new PetPrefabType needs a line here, and until it has one it falls
  // through to the empty name below.
  switch (type) {
    case PetPrefabType::Location: return settings.LocationPrefabName;
    case PetPrefabType::Enclosure: return settings.EnclosurePrefabName;
    case PetPrefabType::Idle: return settings.IdlePrefabName;
  }
  return {};
}

}  // namespace cairn::ui
