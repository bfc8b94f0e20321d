#pragma once
// External offers: pop-up offers defined outside the game's definitions, delivered as a JSON
// document under the remote configuration key "external_offers".
//
// The document, field by field (keys match field names without regard to letter case, an exact
// match preferred; unknown keys are ignored; enumerations are read as their number or their
// member name):
//
//   { "Offers": [ {                       offers, in registration order
//       "Id": "starter",                  unique, compared exactly; required for an enabled offer
//       "Enabled": true,                  a disabled offer is skipped
//       "Group": "g",                     only the first enabled offer of a group is registered
//       "PrefabId": "big",                pop-up template "ExternalOffer_{0}"; absent/empty: the Id
//       "Condition": "level() > 3",       the condition language; absent/empty: always true
//       "Priority": 0,                    higher wins
//       "Price": { "Type": "InApp",       Free 0, InApp 1, Imperials 2
//                  "Data": { "shopResourceId": "pack_1" } },   or { "amount": 50 } (exact keys)
//       "Rewards": [ { "Id": "wood", "Amount": 5, "IsStoragePriority": false, "Unpack": false } ],
//       "Triggers": [ "on_level_up" ],    an offer without triggers is never shown
//       "CloseMode": "Timeout" } ] }      None 0, Timeout 1 (close after 3 s), Show 2
//
// A malformed document, or a value of the wrong type for a key, fails the read with
// ExternalOfferConfigError naming the key.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "logic/commerce/conditions/condition_compiler.h"
#include "logic/commerce/conditions/condition_errors.h"

namespace cairn {

class RemoteConfigManager;

class ExternalOfferConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ExternalOfferPriceType : std::int32_t { Free = 0, InApp = 1, Imperials = 2 };
enum class ExternalOfferCloseMode : std::int32_t { None = 0, Timeout = 1, Show = 2 };

struct ExternalOfferRewardModel {
  std::optional<std::string> Id;
  std::int32_t Amount = 0;
  bool IsStoragePriority = false;  // carried along; nothing depends on it
  bool Unpack = false;             // Id names a shop entry whose drops are unpacked Amount times
};

struct ExternalOfferPriceConfig {
  ExternalOfferPriceType Type = ExternalOfferPriceType::Free;  // may hold a number outside the kinds
  std::optional<nlohmann::json> Data;
};

struct ExternalOfferConfig {
  std::optional<std::string> Id;
  bool Enabled = true;
  std::optional<std::string> Group;
  std::optional<std::string> PrefabId;
  std::optional<std::string> Condition;
  std::int32_t Priority = 0;
  std::optional<ExternalOfferPriceConfig> Price;
  std::optional<std::vector<ExternalOfferRewardModel>> Rewards;
  std::optional<std::vector<std::string>> Triggers;
  ExternalOfferCloseMode CloseMode = ExternalOfferCloseMode::None;
};

struct ExternalOfferRemoteConfig {
  // Absent when the document has no "Offers" or gives it as null.
  std::optional<std::vector<ExternalOfferConfig>> Offers;
};

// Reads the document. A document that is the JSON literal null reads as none. Throws
// ExternalOfferConfigError for malformed JSON (bounded in size and nesting), a value of the wrong
// type, or an integer outside 32 bits.
std::optional<ExternalOfferRemoteConfig> ParseExternalOfferRemoteConfig(std::string_view text);

// ---- prices ----

class ExternalOfferPriceModel {
 public:
  virtual ~ExternalOfferPriceModel() = default;
  ExternalOfferPriceType Type() const { return type_; }

 protected:
  explicit ExternalOfferPriceModel(ExternalOfferPriceType type) : type_(type) {}

 private:
  ExternalOfferPriceType type_;
};

class ExternalOfferFreePrice final : public ExternalOfferPriceModel {
 public:
  ExternalOfferFreePrice() : ExternalOfferPriceModel(ExternalOfferPriceType::Free) {}
};

class ExternalOfferInAppPrice final : public ExternalOfferPriceModel {
 public:
  explicit ExternalOfferInAppPrice(std::string shopResourceId)
      : ExternalOfferPriceModel(ExternalOfferPriceType::InApp), shopResourceId_(std::move(shopResourceId)) {}
  // The shop entry whose real-money product pays for the offer.
  const std::string& ShopResourceId() const { return shopResourceId_; }

 private:
  std::string shopResourceId_;
};

class ExternalOfferImperialsPrice final : public ExternalOfferPriceModel {
 public:
  explicit ExternalOfferImperialsPrice(std::int32_t amount)
      : ExternalOfferPriceModel(ExternalOfferPriceType::Imperials), amount_(amount) {}
  // The price in coins.
  std::int32_t Amount() const { return amount_; }

 private:
  std::int32_t amount_;
};

class ExternalOfferPriceFactory {
 public:
  static constexpr std::string_view SHOP_RESOURCE_ID_KEY = "shopResourceId";
  static constexpr std::string_view AMOUNT_KEY = "amount";

  // By the config's type. Throws ExternalOfferConfigError for a kind whose data is missing (or,
  // for coins, negative: a negative price would pay the player for claiming), and
  // std::out_of_range "Unknown price type: N" for a type outside the kinds.
  static std::shared_ptr<const ExternalOfferPriceModel> Create(const ExternalOfferPriceConfig& config);
  static std::shared_ptr<const ExternalOfferInAppPrice> CreateInAppPrice(const ExternalOfferPriceConfig& config);
  static std::shared_ptr<const ExternalOfferImperialsPrice> CreateImperialsPrice(const ExternalOfferPriceConfig& config);
};

// ---- the offer ----

class ExternalOfferModel {
 public:
  // Compiles the condition and creates the price. Throws ConditionCompileError, the price
  // factory's errors, or ExternalOfferConfigError for a reward with a negative amount.
  explicit ExternalOfferModel(const ExternalOfferConfig& config);

  const std::optional<std::string>& Id() const { return id_; }
  const std::string& PrefabId() const { return prefabId_; }
  // None: always true.
  const std::optional<conditions::CompiledConditionProgram>& Condition() const { return condition_; }
  std::int32_t Priority() const { return priority_; }
  const std::shared_ptr<const ExternalOfferPriceModel>& Price() const { return price_; }
  const std::optional<std::vector<ExternalOfferRewardModel>>& Rewards() const { return rewards_; }
  const std::optional<std::vector<std::string>>& Triggers() const { return triggers_; }
  ExternalOfferCloseMode CloseMode() const { return closeMode_; }
  // A price of any kind, free included.
  bool IsPaidOffer() const { return price_ != nullptr; }

  // Offers are the same offer when their ids are.
  bool operator==(const ExternalOfferModel& other) const { return this == &other || id_ == other.id_; }
  std::size_t Hash() const;

 private:
  std::optional<std::string> id_;
  std::string prefabId_;
  std::optional<conditions::CompiledConditionProgram> condition_;
  std::int32_t priority_ = 0;
  std::shared_ptr<const ExternalOfferPriceModel> price_;
  std::optional<std::vector<ExternalOfferRewardModel>> rewards_;
  std::optional<std::vector<std::string>> triggers_;
  ExternalOfferCloseMode closeMode_ = ExternalOfferCloseMode::None;
};

// ---- loading ----

class ExternalOfferConfigLoader {
 public:
  static constexpr std::string_view REMOTE_CONFIG_KEY = "external_offers";

  // The document from the remote configuration, on the main thread; none (null, with the log
  // lines of each case) without a manager, when it is not ready, when the value is missing or
  // empty, or when it is the JSON literal null. A malformed document fails the task.
  static async::Task<std::shared_ptr<const ExternalOfferRemoteConfig>> Load(RemoteConfigManager* manager, EngineLog& log);
};

}  // namespace cairn
