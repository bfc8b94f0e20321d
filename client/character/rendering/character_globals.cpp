/*
 * Writes look values to the world's shader globals and, for customization, to the body, hair and
 * beard materials. Logo, tattoo and obstacle values go out once at Start, while damage, position
 * and token colours are written again each frame. The components do not call one another, but the
 * tattoo's texture and colour use the same property names as globals and on the body material.
 */
#include "client/character/rendering/character_globals.h"

#include <string>

#include "client/core/game_core.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"

namespace cairn::rendering {

namespace {

engine::ShaderGlobals& Globals(engine::Behaviour& b) { return engine::ShaderGlobals::Of(b.GetWorld()); }

}  // namespace

void playerLogo::Start() {
  Globals(*this).SetTexture("_playerLogoTexture", _playerLogoTexture);
  Globals(*this).SetColor("_playerLogoColor", _playerLogoColor);
}

void playerTattoo::Start() {
  // Without a picture the colour is skipped too, so both globals keep what they held.
  if (!playerTattooTexture) return;
  Globals(*this).SetColor("_playerTattooColor", playerTattooColor);
  Globals(*this).SetTexture("_playerTattooTexture", playerTattooTexture);
}

void playerVisualDamage::Update() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  Commands& commands = core->SharedLogicCommands();
  const float maxHealth = MemberOf<PlayerStatModuleCmd>(commands)->GetStatValue(Stats::MaxHealth);
  // A player without health to lose shows unhurt rather than a division by zero.
  const float damage =
      maxHealth > 0.0f ? 1.0f - MemberOf<PlayerStatModuleCmd>(commands)->GetStatValue(Stats::Health) / maxHealth : 0.0f;
  // With 30 of 120 health left this writes 1 - 30 / 120 = 0.75.
  Globals(*this).SetFloat("_damageState", damage);
}

void Distance::Update() {
  const engine::Vector3 p = GetTransform().Position();
  Globals(*this).SetVector("_charPosition", {p.x, p.y, p.z, 0.0f});
}

// ---- customization colours ----

void renderCustomizationManager::Start() {
  // The first entry of each list is the starting look. Hair and beard are not touched here and
  // keep their materials' colour until UpdateHairBeardColor is called.
  UpdateSkinColor(0);
  UpdateTatto(0);
  UpdateTattoColor(0);
}

bool renderCustomizationManager::Valid(std::string_view list, int index, std::size_t size) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // number. Missing settings fail here too, whatever the index.
  if (rCustom && index >= 0 && static_cast<std::size_t>(index) < size) return true;
  GetWorld().Log().LogError("renderCustomizationManager on " + GetGameObject().Name() + ": no " + std::string(list) +
                            " " + std::to_string(index));
  return false;
}

void renderCustomizationManager::UpdateSkinColor(int n) {
  // Valid comes first, so a bad index is logged even when there is no body material; a missing
  // material alone returns silently. Past this line rCustom is known to be set.
  if (!Valid("skin colour", n, rCustom ? rCustom->_SkinColor.size() : 0) || !body_Material) return;
  body_Material->SetColor("_color", rCustom->_SkinColor[static_cast<std::size_t>(n)]);
}

void renderCustomizationManager::UpdateTatto(int n) {
  if (!Valid("tattoo", n, rCustom ? rCustom->_Tatto.size() : 0) || !body_Material) return;
  const auto& tattoo = rCustom->_Tatto[static_cast<std::size_t>(n)];
  // An empty entry means no tattoo: the keyword is switched off and the old texture stays on the
  // material.
  if (!tattoo) {
    body_Material->DisableKeyword(kBodyTattooKeyword);
    return;
  }
  body_Material->EnableKeyword(kBodyTattooKeyword);
  body_Material->SetTexture("_playerTattooTexture", tattoo);
}

void renderCustomizationManager::UpdateTattoColor(int n) {
  if (!Valid("tattoo colour", n, rCustom ? rCustom->_TattoColor.size() : 0) || !body_Material) return;
  body_Material->SetColor("_playerTattooColor", rCustom->_TattoColor[static_cast<std::size_t>(n)]);
}

void renderCustomizationManager::UpdateHairBeardColor(int n) {
  if (!Valid("hair colour", n, rCustom ? rCustom->_HairBeardColor.size() : 0)) return;
  const engine::Color color = rCustom->_HairBeardColor[static_cast<std::size_t>(n)];
  // Each material is tested by itself, so a character with only hair or only a beard is still
  // coloured.
  if (hair_Material) hair_Material->SetColor("_color", color);
  if (beard_Material) beard_Material->SetColor("_color", color);
}

// ---- scene colours ----

void renderGMTokenColor::WriteColors() {
  engine::ShaderGlobals& globals = Globals(*this);
  globals.SetColor("_Low", _Low);
  globals.SetColor("_Mid", _Mid);
  globals.SetColor("_High", _High);
}

void renderGMTokenColor::Start() {
  WriteColors();
  // Only the colours are repeated in Update; a texture swapped after Start is not picked up.
  Globals(*this).SetTexture("_woodTxr", _woodTxr);
}

void renderGMTokenColor::Update() { WriteColors(); }

void renderObstacleColorManager::Start() {
  engine::ShaderGlobals& globals = Globals(*this);
  globals.SetColor("_playerObstacleColor", playerObstacleColor);
  globals.SetColor("_enemyObstacleColor", enemyObstacleColor);
  globals.SetColor("_NPSObstacleColor", NPSObstacleColor);
}

}  // namespace cairn::rendering
