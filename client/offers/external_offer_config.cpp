/*
 * Reads the remotely configured offers from JSON and builds checked offer models from them.
 * ExternalOfferConfigLoader::Load waits for the config manager, fetches the text and passes it to
 * ParseExternalOfferRemoteConfig, which checks the kinds of the fields and reports the path of a
 * bad one. What a field means is checked later, when ExternalOfferModel compiles the condition,
 * has ExternalOfferPriceFactory read the price data and refuses negative rewards. A config that is
 * absent comes back as a null pointer, while a malformed one throws.
 */
#include "client/offers/external_offer_config.h"

#include "client/config/remote_config_manager.h"

#include <functional>
#include <limits>
#include <utility>

#include "platform/json/bounded_json.h"
#include "platform/text/ascii.h"

namespace cairn {

namespace {

using Json = nlohmann::json;

// A document for a handful of pop-ups: anything near this is not one.
constexpr std::size_t kMaxDocumentBytes = 4 * 1024 * 1024;
// The known structure goes five levels deep, from the document through Offers and Rewards to a
// single reward; the free-form Data of a price may need more.
constexpr int kMaxDepth = 32;

// The wording includes the article, since it is put straight after "found" in the error text.
std::string KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number with a fraction";
    default: return "another kind of value";
  }
}

// Marked as not returning, which lets ToInt32 end in a call of Fail or WrongKind without a return
// value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ExternalOfferConfigError("external_offers: " + where + ": " + what);
}

[[noreturn]] void WrongKind(const std::string& where, const char* expected, const Json& found) {
  Fail(where, std::string("expected ") + expected + ", found " + KindOf(found));
}

// The member a field reads: its exact name first, else the first spelled alike without regard
// to letter case.
const Json* Member(const Json& object, std::string_view field) {
  if (const auto exact = object.find(field); exact != object.end()) return &*exact;
  // The objects keep their keys sorted, so the first match is by key order and not by place in the
  // text: asked for "Id" with both "id" and "ID" present, this takes "ID".
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (ascii::EqualsIgnoringCase(it.key(), field)) return &*it;
  }
  return nullptr;
}

// Builds the path shown in errors, such as Offers[2].Price.Type. The document itself has an empty
// path, so its members get no leading dot.
std::string At(const std::string& where, std::string_view field) {
  return where.empty() ? std::string(field) : where + "." + std::string(field);
}

// Missing and null mean the same here, and both leave out as it was.
void ReadString(const Json& object, std::string_view field, const std::string& where, std::optional<std::string>& out) {
  const Json* value = Member(object, field);
  if (!value || value->is_null()) return;
  if (!value->is_string()) WrongKind(At(where, field), "a string", *value);
  out = value->get<std::string>();
}

// Null is an error here, unlike for strings, lists, Price and Data; only a missing member keeps
// the default already in out.
void ReadBool(const Json& object, std::string_view field, const std::string& where, bool& out) {
  const Json* value = Member(object, field);
  if (!value) return;
  if (!value->is_boolean()) WrongKind(At(where, field), "a boolean", *value);
  out = value->get<bool>();
}

std::int32_t ToInt32(const Json& value, const std::string& where) {
  if (value.is_number_integer()) {
    // The parser stores non-negative integers as unsigned. They are compared as such because one
    // beyond the signed 64-bit range would not survive a read as int64: 2147483647 passes and
    // 2147483648 goes on to Fail.
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(v);
    } else {
      const auto v = value.get<std::int64_t>();
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(v);
      }
    }
    Fail(where, "the integer " + value.dump() + " does not fit 32 bits");
  }
  // A number written with a fraction lands here, even 1.0; nothing is rounded.
  WrongKind(where, "an integer", value);
}

void ReadInt32(const Json& object, std::string_view field, const std::string& where, std::int32_t& out) {
  const Json* value = Member(object, field);
  if (!value) return;
  out = ToInt32(*value, At(where, field));
}

// Accepts a member's name in any letter case or its number. A number is only checked to fit 32
// bits, so one that belongs to no member passes through; for a price's Type it is
// ExternalOfferPriceFactory::Create that throws on it. A number in quotes is treated as a name and
// fails.
template <class E>
void ReadEnum(const Json& object, std::string_view field, const std::string& where,
              std::initializer_list<std::pair<std::string_view, E>> names, E& out) {
  const Json* value = Member(object, field);
  if (!value) return;
  if (value->is_string()) {
    const std::string text = value->get<std::string>();
    for (const auto& [name, member] : names) {
      if (ascii::EqualsIgnoringCase(text, name)) {
        out = member;
        return;
      }
    }
    Fail(At(where, field), "\"" + text + "\" names no member");
  }
  out = static_cast<E>(ToInt32(*value, At(where, field)));
}

// Null or a missing member leaves out as it was, while an empty list sets it to an empty vector,
// so the two can be told apart. An item that does not read throws, and with it the whole document
// is refused.
template <class T>
void ReadList(const Json& object, std::string_view field, const std::string& where, std::optional<std::vector<T>>& out,
              const std::function<T(const Json&, const std::string&)>& readItem) {
  const Json* value = Member(object, field);
  if (!value || value->is_null()) return;
  if (!value->is_array()) WrongKind(At(where, field), "a list", *value);
  std::vector<T> items;
  items.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    items.push_back(readItem((*value)[i], At(where, field) + "[" + std::to_string(i) + "]"));
  }
  // Filled only after the last item has been read, so out does not hold a partial list.
  out = std::move(items);
}

const Json& RequireObject(const Json& value, const std::string& where) {
  if (!value.is_object()) WrongKind(where, "an object", value);
  return value;
}

// Checks kinds only; a negative Amount gets through here and is refused when the
// ExternalOfferModel is built.
ExternalOfferRewardModel ReadReward(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  ExternalOfferRewardModel reward;
  ReadString(object, "Id", where, reward.Id);
  ReadInt32(object, "Amount", where, reward.Amount);
  ReadBool(object, "IsStoragePriority", where, reward.IsStoragePriority);
  ReadBool(object, "Unpack", where, reward.Unpack);
  return reward;
}

ExternalOfferPriceConfig ReadPrice(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  ExternalOfferPriceConfig price;
  ReadEnum<ExternalOfferPriceType>(object, "Type", where,
                                   {{"Free", ExternalOfferPriceType::Free},
                                    {"InApp", ExternalOfferPriceType::InApp},
                                    {"Imperials", ExternalOfferPriceType::Imperials}},
                                   price.Type);
  // Kept as raw JSON, because the members it needs depend on Type; the price factory looks at them
  // later.
  if (const Json* data = Member(object, "Data"); data && !data->is_null()) price.Data = *data;
  return price;
}

ExternalOfferConfig ReadOffer(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  ExternalOfferConfig offer;
  ReadString(object, "Id", where, offer.Id);
  ReadBool(object, "Enabled", where, offer.Enabled);
  ReadString(object, "Group", where, offer.Group);
  ReadString(object, "PrefabId", where, offer.PrefabId);
  ReadString(object, "Condition", where, offer.Condition);
  ReadInt32(object, "Priority", where, offer.Priority);
  // Null counts as no price, so it must be tested first: ReadPrice requires an object and would
  // throw.
  if (const Json* price = Member(object, "Price"); price && !price->is_null()) {
    offer.Price = ReadPrice(*price, At(where, "Price"));
  }
  ReadList<ExternalOfferRewardModel>(object, "Rewards", where, offer.Rewards, ReadReward);
  // A null inside the list is an error, although null in place of the whole list is not.
  ReadList<std::string>(object, "Triggers", where, offer.Triggers, [](const Json& item, const std::string& at) {
    if (!item.is_string()) WrongKind(at, "a string", item);
    return item.get<std::string>();
  });
  ReadEnum<ExternalOfferCloseMode>(object, "CloseMode", where,
                                   {{"None", ExternalOfferCloseMode::None},
                                    {"Timeout", ExternalOfferCloseMode::Timeout},
                                    {"Show", ExternalOfferCloseMode::Show}},
                                   offer.CloseMode);
  return offer;
}

// A null pointer stands for no Data, Data that is no object, and a missing key alike. The pointer
// leads into config, so it must not be kept longer than config lives.
const Json* DataMember(const ExternalOfferPriceConfig& config, std::string_view key) {
  if (!config.Data || !config.Data->is_object()) return nullptr;
  const auto found = config.Data->find(key);  // exact: these keys are not matched loosely
  return found == config.Data->end() ? nullptr : &*found;
}

}  // namespace

// Three outcomes: the text null gives nothing, an object gives a config, and the rest throws
// ExternalOfferConfigError. The object {} is a valid config whose Offers is unset.
std::optional<ExternalOfferRemoteConfig> ParseExternalOfferRemoteConfig(std::string_view text) {
  Json document;
  try {
    document = ParseBoundedJson(text, kMaxDocumentBytes, kMaxDepth);
  } catch (const BoundedJsonError& e) {
    throw ExternalOfferConfigError(std::string("external_offers: ") + e.what());
  }
  if (document.is_null()) return std::nullopt;
  RequireObject(document, "the document");
  ExternalOfferRemoteConfig config;
  ReadList<ExternalOfferConfig>(document, "Offers", "", config.Offers, ReadOffer);
  return config;
}

std::shared_ptr<const ExternalOfferInAppPrice> ExternalOfferPriceFactory::CreateInAppPrice(
    const ExternalOfferPriceConfig& config) {
  const Json* id = DataMember(config, SHOP_RESOURCE_ID_KEY);
  // The order of the tests matters: get_ref throws the library's own error on a value that is not
  // a string, so the kind is settled first.
  if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) {
    throw ExternalOfferConfigError("InApp price config missing or empty 'shopResourceId' in Data");
  }
  return std::make_shared<const ExternalOfferInAppPrice>(id->get<std::string>());
}

std::shared_ptr<const ExternalOfferImperialsPrice> ExternalOfferPriceFactory::CreateImperialsPrice(
    const ExternalOfferPriceConfig& config) {
  const Json* amount = DataMember(config, AMOUNT_KEY);
  // A missing amount, a quoted one and 2.5 all end with this message. An integer too large for 32
  // bits fails in ToInt32 with its path instead.
  if (!amount || !amount->is_number_integer()) throw ExternalOfferConfigError("Imperials price config missing 'amount' in Data");
  const std::int32_t value = ToInt32(*amount, "Price.Data.amount");
  // Zero is accepted as a price.
  if (value < 0) throw ExternalOfferConfigError("Imperials price config has a negative 'amount' in Data");
  return std::make_shared<const ExternalOfferImperialsPrice>(value);
}

std::shared_ptr<const ExternalOfferPriceModel> ExternalOfferPriceFactory::Create(const ExternalOfferPriceConfig& config) {
  switch (config.Type) {
    case ExternalOfferPriceType::Free: return std::make_shared<const ExternalOfferFreePrice>();
    case ExternalOfferPriceType::InApp: return CreateInAppPrice(config);
    case ExternalOfferPriceType::Imperials: return CreateImperialsPrice(config);
  }
  // Reached when Type holds a number without a member, which ReadEnum lets in. It is a
  // std::out_of_range, so a handler for ExternalOfferConfigError alone does not catch it.
  throw std::out_of_range("Unknown price type: " + std::to_string(static_cast<std::int32_t>(config.Type)));
}

// Either the whole model is built or the constructor throws. A missing or empty PrefabId falls
// back to the Id, and to an empty text when there is no Id either. Both are read from config, so
// the result does not depend on the order in which the members are declared.
ExternalOfferModel::ExternalOfferModel(const ExternalOfferConfig& config)
    : id_(config.Id), prefabId_(config.PrefabId && !config.PrefabId->empty() ? *config.PrefabId : config.Id.value_or("")) {
  // An empty condition is treated like a missing one: nothing is compiled and condition_ keeps its
  // default.
  if (config.Condition && !config.Condition->empty()) condition_ = conditions::ConditionCompiler::Compile(*config.Condition);
  priority_ = config.Priority;
  if (config.Price) price_ = ExternalOfferPriceFactory::Create(*config.Price);
  if (config.Rewards) {
    // Every reward is checked before the list is stored; an amount of zero passes.
    for (const ExternalOfferRewardModel& reward : *config.Rewards) {
      // A negative count would take from the player what the offer promises to give.
      if (reward.Amount < 0) {
        throw ExternalOfferConfigError("external offer \"" + id_.value_or("") + "\": the reward \"" +
                                       reward.Id.value_or("") + "\" has a negative amount");
      }
    }
  }
  rewards_ = config.Rewards;
  triggers_ = config.Triggers;
  closeMode_ = config.CloseMode;
}

// Depends on the id alone, so models that compare equal must have the same id wherever this serves
// a hash table. All models without an id share the hash 0.
std::size_t ExternalOfferModel::Hash() const { return id_ ? std::hash<std::string>{}(*id_) : 0; }

namespace {

// What the loader makes of the value it read, once the manager was ready.
std::shared_ptr<const ExternalOfferRemoteConfig> ReadLoadedValue(const std::optional<RemoteConfigValue>& value,
                                                                 EngineLog& log) {
  const std::string text = value ? value->StringValue() : std::string();
  // Logged ahead of the tests, so a missing value, shown as null, can be told from an empty one,
  // though both give the same warning and result below.
  log.Log("[ExternalOfferConfigLoader] Raw JSON for 'external_offers': " + (value ? text : std::string("null")));
  if (!value || text.empty()) {
    log.LogWarning("[ExternalOfferConfigLoader] Remote config 'external_offers' is empty or missing");
    return nullptr;
  }
  // A malformed text throws from here and nothing in the loader catches it, so whoever awaits the
  // task has to handle ExternalOfferConfigError.
  std::optional<ExternalOfferRemoteConfig> config = ParseExternalOfferRemoteConfig(text);
  // Only a text that is itself the JSON value null comes here.
  if (!config) {
    log.LogError("[ExternalOfferConfigLoader] Failed to deserialize 'external_offers'");
    return nullptr;
  }
  // An unset Offers counts as 0 and still yields a config, so a non-null result does not mean
  // there are offers.
  log.Log("[ExternalOfferConfigLoader] Loaded " + std::to_string(config->Offers ? config->Offers->size() : 0) + " offers");
  return std::make_shared<const ExternalOfferRemoteConfig>(std::move(*config));
}

// The coroutine keeps references to the manager and the log across its wait, so both must live
// until the task has finished.
async::Task<std::shared_ptr<const ExternalOfferRemoteConfig>> LoadFromReadyManager(RemoteConfigManager& manager,
                                                                                   EngineLog& log) {
  const bool ready = co_await manager.WaitUntilReady();
  if (!ready) {
    log.LogWarning("[ExternalOfferConfigLoader] RemoteConfigManager not ready, skipping config load");
    co_return std::shared_ptr<const ExternalOfferRemoteConfig>();
  }
  // The value is asked for only after the wait has succeeded.
  co_return ReadLoadedValue(manager.GetValue(ExternalOfferConfigLoader::REMOTE_CONFIG_KEY), log);
}

}  // namespace

// Not a coroutine itself: a null manager is answered at once with a finished task holding a null
// pointer, before any reference to it is formed. That case logs nothing, unlike a manager that
// does not become ready.
async::Task<std::shared_ptr<const ExternalOfferRemoteConfig>> ExternalOfferConfigLoader::Load(RemoteConfigManager* manager,
                                                                                               EngineLog& log) {
  if (!manager) return async::FromResult(std::shared_ptr<const ExternalOfferRemoteConfig>());
  return LoadFromReadyManager(*manager, log);
}

}  // namespace cairn
