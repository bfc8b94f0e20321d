#pragma once
// The mediation back end's settings: per application and platform (MediationSettings), which ad
// unit serves which placements, with the unit's kind, its preload budgets and, for a banner, its
// layout. A collection lists the entries; the behaviour takes the first one that matches the
// running platform and application identifier. Authored data, never changed at run time. Unit
// settings records are compared by identity: the controllers key their tables by the record.
//
//   auto unit = std::make_shared<MediationAdsUnit>("Rewarded", "00000000000000aa", "", MediationAdsType::Rewarded);
//   auto settings = std::make_shared<MediationSettings>("Android", "com.example.game", SupportedTarget::Android);
//   settings->relations.Add({energy}, std::make_shared<MediationAdsUnitSettings>(unit));

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/color.h"
#include "engine/resources/asset.h"
#include "framework/services/id_relations.h"
#include "platform/sdk/mediation_sdk.h"
#include "services/advertisements/advertisement_common.h"

namespace cairn::ads {

// No value 0: a unit of any kind outside 1..4 is refused.
enum class MediationAdsType : std::int32_t { AppOpen = 1, Interstitial = 2, Rewarded = 3, Banner = 4 };
// The kind's name, or its number for a value outside the four.
std::string MediationAdsTypeName(MediationAdsType type);
bool IsKnownMediationAdsType(MediationAdsType type);

enum class SupportedTarget : std::int32_t { Android = 1, IOS = 2 };

// One ad unit of the SDK; its asset name is the authors' own.
class MediationAdsUnit final : public engine::Asset {
 public:
  CAIRN_TYPE(MediationAdsUnit, "Services.Advertisements.Mediation.Settings.MediationAdsUnit");
  static constexpr std::string_view id_name = "id";
  static constexpr std::string_view type_name = "type";

  MediationAdsUnit() = default;
  MediationAdsUnit(std::string name, std::string id, std::string placementId, MediationAdsType type)
      : engine::Asset(std::move(name)), id(std::move(id)), placementId(std::move(placementId)), type(type) {}

  const std::string& Id() const { return id; }
  // Handed to the SDK with the show; empty: none.
  const std::string& PlacementId() const { return placementId; }
  MediationAdsType Type() const { return type; }

  std::string id;
  std::string placementId;
  MediationAdsType type = MediationAdsType::Rewarded;
};

class MediationAdsCollection final : public IdsCollection<MediationAdsUnit> {
 public:
  CAIRN_TYPE(MediationAdsCollection, "Services.Advertisements.Mediation.Settings.MediationAdsCollection");
};

class IMediationBannerSettings {
 public:
  virtual ~IMediationBannerSettings() = default;
  virtual sdk::MediationBannerPosition Position() const = 0;
  virtual engine::Color BackgroundColor() const = 0;
};

class MediationBannerSettings final : public IMediationBannerSettings {
 public:
  sdk::MediationBannerPosition Position() const override { return _position; }
  engine::Color BackgroundColor() const override { return _backgorundColor; }

  sdk::MediationBannerPosition _position = sdk::MediationBannerPosition::BottomCenter;
  engine::Color _backgorundColor{0, 0, 0, 1};  // spelled so; not handed to the SDK
};

class MediationAdsUnitSettings final {
 public:
  MediationAdsUnitSettings() = default;
  explicit MediationAdsUnitSettings(std::shared_ptr<MediationAdsUnit> unit) : unit(std::move(unit)) {}

  // Empty (and kind 0) without a unit.
  const std::string& Id() const;
  const std::string& PlacementId() const;
  MediationAdsType Type() const;
  float PreloadMaxTime() const { return prelodMaxTime; }
  float PreloadRequestMaxTime() const { return preloadRequestMaxTime; }
  const IMediationBannerSettings& BannerSettings() const { return bannerSettings; }
  // The unit's id, or "Empty" without a unit.
  std::string ToString() const;

  std::shared_ptr<MediationAdsUnit> unit;
  float prelodMaxTime = 30;  // seconds a whole preload may take (spelled so)
  float preloadRequestMaxTime = 10;  // seconds one try of a preload may take
  MediationBannerSettings bannerSettings;
};

using MediationAdsUnitSettingsPtr = std::shared_ptr<MediationAdsUnitSettings>;
// The text of a unit settings record in log lines ("Empty" for none).
std::string ToString(const MediationAdsUnitSettingsPtr& unitSettings);

using MediationRelations = IdRelations<AdPlacement, MediationAdsUnitSettingsPtr>;

class MediationSettings final : public engine::Asset, public IAdvertisementsSupportedSettings {
 public:
  CAIRN_TYPE(MediationSettings, "Services.Advertisements.Mediation.Settings.MediationSettings");
  MediationSettings() = default;
  MediationSettings(std::string name, std::string appIdentifier, SupportedTarget target)
      : engine::Asset(std::move(name)), appIdentifier(std::move(appIdentifier)), target(target) {}

  const std::string& AppIdentifier() const { return appIdentifier; }
  SupportedTarget Target() const { return target; }
  const MediationRelations& Relations() const { return relations; }

  // Exact, case-sensitive.
  bool IsSupportIdentifier(const std::string& identifier) const override { return identifier == appIdentifier; }
  // The Android player takes Android entries, the iPhone and macOS players iOS ones; nothing
  // else (the editors and the desktop players included) takes any.
  bool IsSupportPlatform(engine::RuntimePlatform platform) const override;

  std::string appIdentifier;
  SupportedTarget target = SupportedTarget::Android;
  MediationRelations relations;
};

class MediationSettingsCollection final : public IdsCollection<MediationSettings> {
 public:
  CAIRN_TYPE(MediationSettingsCollection, "Services.Advertisements.Mediation.Settings.MediationSettingsCollection");
  static constexpr std::string_view kTypeName = "Services.Advertisements.Mediation.Settings.MediationSettings";
};

}  // namespace cairn::ads
