#pragma once
// Shader values the character and small scene objects own:
// - playerLogo, playerTattoo: the player's logo and tattoo pictures, written when they start;
// - playerVisualDamage: how hurt the player is ("_damageState", 0 unhurt to 1 dead), each frame;
// - Distance: the character's position ("_charPosition"), each frame;
// - renderCustomizationManager: skin, tattoo and hair colours chosen by index from a settings
//   asset (renderCustomizationSettings), on the character's body, hair and beard materials;
// - renderGMTokenColor: the global-map token's colours (each frame, so animated colours show);
// - renderObstacleColorManager: the obstacle outline colours of player, enemies and NPCs.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/resources/asset.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class Material;
class Texture2D;
}  // namespace cairn::engine

namespace cairn::rendering {

class playerLogo : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::Texture2D> _playerLogoTexture;
  engine::Color _playerLogoColor = engine::Color::White();

 protected:
  void Start() override;
};

class playerTattoo : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::Texture2D> playerTattooTexture;
  engine::Color playerTattooColor = engine::Color::White();

 protected:
  void Start() override;
};

// Reads the player's health and maximum health through the command facade; writes nothing
// until the game core is ready.
class playerVisualDamage : public engine::Behaviour {
 protected:
  void Update() override;
};

class Distance : public engine::Behaviour {
 protected:
  void Update() override;
};

class renderCustomizationSettings final : public engine::Asset {
 public:
  explicit renderCustomizationSettings(std::string name = "renderCustomizationSettings") : Asset(std::move(name)) {}
  std::vector<engine::Color> _SkinColor;
  std::vector<engine::Color> _TattoColor;
  std::vector<std::shared_ptr<const engine::Texture2D>> _Tatto;  // an entry may be none
  std::vector<engine::Color> _HairBeardColor;
};

// An index outside its list logs an error and changes nothing.
class renderCustomizationManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kBodyTattooKeyword = "_ASSETTYPE_BODY";

  void UpdateSkinColor(int nSkinColor);
  void UpdateTatto(int nTatto);
  void UpdateTattoColor(int nTattoColor);
  void UpdateHairBeardColor(int nHairColor);

  std::shared_ptr<const renderCustomizationSettings> rCustom;
  std::shared_ptr<engine::Material> body_Material;
  std::shared_ptr<engine::Material> hair_Material;
  std::shared_ptr<engine::Material> beard_Material;

 protected:
  void Start() override;

 private:
  // Whether the index lies in a list of that size; logs the error otherwise.
  bool Valid(std::string_view list, int index, std::size_t size);
};

class renderGMTokenColor : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::Texture2D> _woodTxr;
  engine::Color _Low;
  engine::Color _Mid;
  engine::Color _High;

 protected:
  void Start() override;
  void Update() override;

 private:
  void WriteColors();
};

class renderObstacleColorManager : public engine::Behaviour {
 public:
  engine::Color playerObstacleColor;
  engine::Color enemyObstacleColor;
  engine::Color NPSObstacleColor;

 protected:
  void Start() override;
};

}  // namespace cairn::rendering
