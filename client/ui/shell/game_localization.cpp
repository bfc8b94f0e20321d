/*
 * Keeps the text table of one language for a world and answers key lookups from it. The language
 * comes from the stored setting or else from the device, and its document from the resource
 * manager once the core is initialised, before that from the app's own resources. A handler on the
 * core's start event loads the document again at that point. Every new table goes in through
 * Apply, which replaces the old one whole and then notifies listeners, while a missing or refused
 * document leaves the old texts in use.
 */
#include "client/ui/shell/game_localization.h"

#include <cmath>
#include <utility>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/resource_manager.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/asset.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "platform/text/quoted.h"

namespace cairn::ui {

using LanguageType = GameLocalization::LanguageType;
using engine::SystemLanguage;

namespace {

// Indexed by the number of a LanguageType, so the order must match the enum. The names also serve
// as document names, which means that changing one changes which document is loaded.
constexpr std::array<std::string_view, GameLocalization::kLanguageCount> kNames = {
    "en", "es", "pt", "ru", "it", "fr", "pl", "ja", "ko", "zh_CN", "zh_TW", "th", "vi", "hi", "id", "tr"};

// The applied value of the settings' language, as the settings store keeps it.
constexpr std::string_view kLanguageNumberKey = "LanguageNumber";

}  // namespace

struct GameLocalization::InitializeHandler {
  explicit InitializeHandler(GameLocalization& owner) : Owner(owner) {}
  // Loads the language remembered at construction, not currentLanguage_.
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Owner.Initialize(Owner.rememberedLanguage_); }
  const Lifetime& GetLifetime() const { return lifetime; }

  GameLocalization& Owner;
  // Remembers which manager was subscribed to. It is only compared by address, never dereferenced.
  InGameEventManager* Subscribed = nullptr;
  Lifetime lifetime;
};

const std::array<LanguageType, GameLocalization::kLanguageCount>& GameLocalization::AllLanguageTypes() {
  static const std::array<LanguageType, kLanguageCount> all = [] {
    std::array<LanguageType, kLanguageCount> out{};
    for (int i = 0; i < kLanguageCount; ++i) out[i] = static_cast<LanguageType>(i);
    return out;
  }();
  return all;
}

std::string_view GameLocalization::LanguageName(LanguageType language) {
  const int index = static_cast<int>(language);
  // An enum value can hold a number outside the table, so the index is checked on both sides
  // before use.
  return index >= 0 && index < kLanguageCount ? kNames[index] : std::string_view("unknown");
}

std::optional<LanguageType> GameLocalization::LanguageFromNumber(float number) {
  // NaN would pass both range checks below, since its comparisons are false, and converting it to
  // int is undefined; it has to be stopped here.
  if (!std::isfinite(number)) return std::nullopt;
  // Truncates toward zero: 3.9 gives 3, and -0.5 gives -0, which passes as 0. The language count
  // itself is already out of range.
  const float whole = std::trunc(number);
  if (whole < 0.0f || whole >= static_cast<float>(kLanguageCount)) return std::nullopt;
  return static_cast<LanguageType>(static_cast<int>(whole));
}

GameLocalization::GameLocalization(engine::World& world)
    : world_(world), initializeHandler_(std::make_unique<InitializeHandler>(*this)) {
  rememberedLanguage_ = StoredLanguage();
  Initialize(rememberedLanguage_);
  // Initialize has already tried to subscribe; the Subscribed check keeps this call from adding a
  // second subscription.
  SubscribeToCoreStart();
}

// Defined here because the unique_ptr can only destroy InitializeHandler where that type is
// complete.
GameLocalization::~GameLocalization() = default;

GameLocalization& GameLocalization::Of(engine::World& world) { return world.Statics().Get<GameLocalization>(); }

void GameLocalization::SubscribeToCoreStart() {
  GameCore* core = GameCore::Instance(world_);
  // The core may not exist yet when this object is built. Nothing is recorded in that case, and
  // each later Initialize tries again.
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  if (initializeHandler_->Subscribed == &events) return;
  events.SubscribeTo(BindEventHandler<&InitializeHandler::OnGameCoreInitialize>(initializeHandler_.get()));
  initializeHandler_->Subscribed = &events;
}

LanguageType GameLocalization::StoredLanguage() const {
  float stored = 0.0f;
  // A storedLanguage_ callback, when set, takes the place of the preferences entirely.
  if (storedLanguage_) {
    stored = storedLanguage_();
  } else {
    const engine::PlayerPrefs& prefs = world_.App().Prefs();
    // Checked before reading, so that a player with no stored choice gets the device's language
    // and not whatever number an absent key reads as.
    if (!prefs.HasKey(kLanguageNumberKey)) return GetDefaultLanguage();
    stored = prefs.GetFloat(kLanguageNumberKey);
  }
  return LanguageFromNumber(stored).value_or(GetDefaultLanguage());
}

std::string GameLocalization::Localize(std::string_view key) {
  // The load may fail, in which case loaded_ stays false and the next call tries and warns again.
  // The lookup below then runs on an empty table and returns the key with its # mark.
  if (!loaded_) {
    Initialize(StoredLanguage());
    world_.Log().LogWarning("Localization is not initializaed! " + std::string(key));
  }
  if (key.empty()) return "#";
  const auto it = texts_.find(key);
  // An empty text counts as missing, so the key shows on screen instead of a blank.
  if (it == texts_.end() || it->second.empty()) return "#" + std::string(key);
  return it->second;
}

// Unlike Localize, this never starts a load, and it reports an empty text as found. On false, text
// is left unchanged.
bool GameLocalization::TryLocalize(std::string_view key, std::string& text) const {
  const auto it = texts_.find(key);
  if (it == texts_.end()) return false;
  text = it->second;
  return true;
}

bool GameLocalization::HasLocalization(std::string_view key) const {
  if (key.empty()) return false;
  const auto it = texts_.find(key);
  return it != texts_.end() && !it->second.empty();
}

void GameLocalization::Initialize(LanguageType language) {
  SubscribeToCoreStart();
  const std::string name(LanguageName(language));
  std::shared_ptr<engine::TextAsset> document;
  std::string place;
  GameCore* core = GameCore::Instance(world_);
  // The manager is used only after the core has finished initialising; having a core is not
  // enough.
  std::shared_ptr<ResourceManager> manager =
      core != nullptr && core->IsInitialized() ? core->GetService<ResourceManager>() : nullptr;
  if (manager != nullptr) {
    place = "the resource manager's " + name;
    document = manager->Load<engine::TextAsset>(name);
  } else {
    // Before start-up is over, and in a game without a resource manager, the app's own.
    place = "Localization/" + name;
    document = world_.App().Resources().Load<engine::TextAsset>(place);
  }
  // The pointer refers to text inside the asset, which the local document keeps alive during the
  // call.
  Initialize(language, document == nullptr ? nullptr : &document->Text(), place);
}

bool GameLocalization::Initialize(LanguageType language, const std::string* document, std::string_view place) {
  if (document == nullptr) return false;
  // The document is read into a separate result, so an error leaves texts_ untouched and no table
  // is ever half replaced.
  LanguageDocumentRead read = ReadLanguageDocument(*document);
  if (!read.Error.empty()) {
    world_.Log().LogError("the language document of " + std::string(LanguageName(language)) + " at " +
                          std::string(place) + " is refused (" + read.Error + "); the texts of " +
                          (loaded_ ? std::string(LanguageName(currentLanguage_)) : std::string("no language")) +
                          " stay");
    return false;
  }
  Apply(language, std::move(read.Texts), std::string(place));
  return true;
}

// Skips document reading and leaves the source empty, since these texts come from the caller.
void GameLocalization::SetTexts(LanguageType language, LanguageTexts texts) { Apply(language, std::move(texts), {}); }

void GameLocalization::Apply(LanguageType language, LanguageTexts texts, std::string source) {
  texts_ = std::move(texts);
  tableSource_ = std::move(source);
  currentLanguage_ = language;
  loaded_ = true;
  // Raised last: a listener that calls Localize finds the new table, and loaded_ is already true,
  // so it does not start another load.
  onLocalizationChanged_.Raise();
}

bool GameLocalization::IsMachineLocalization(LanguageType language) {
  return language != LanguageType::en && language != LanguageType::ru;
}

LanguageType GameLocalization::GetDefaultLanguage(SystemLanguage systemLanguage) {
  switch (systemLanguage) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return LanguageType::zh_CN;
    case SystemLanguage::French: return LanguageType::fr;
    case SystemLanguage::Indonesian: return LanguageType::id;
    case SystemLanguage::Italian: return LanguageType::it;
    case SystemLanguage::Japanese: return LanguageType::ja;
    case SystemLanguage::Korean: return LanguageType::ko;
    case SystemLanguage::Polish: return LanguageType::pl;
    case SystemLanguage::Portuguese: return LanguageType::pt;
    case SystemLanguage::Russian: return LanguageType::ru;
    case SystemLanguage::Spanish: return LanguageType::es;
    case SystemLanguage::Thai: return LanguageType::th;
    case SystemLanguage::Turkish: return LanguageType::tr;
    case SystemLanguage::Vietnamese: return LanguageType::vi;
    // Languages without a case start in English.
    default: return LanguageType::en;
  }
}

LanguageType GameLocalization::GetDefaultLanguage() const { return GetDefaultLanguage(world_.App().Device().Language); }

std::string GameLocalization::LocalizeFormat(std::string_view key, const std::vector<FormatArg>& args) {
  // For a missing key the format becomes "#" and the key, so the caller still gets a visible text.
  return Format(key, Localize(key), args);
}

std::string GameLocalization::Format(std::string_view key, std::string_view format, const std::vector<FormatArg>& args) {
  CompositeResult result = FormatCompositeChecked(format, args);
  // The insert succeeds only the first time for a key, so a format that is refilled over and over,
  // as timers do, is logged once. Successful fills never reach the insert.
  if (!result.Ok && reported_.insert(std::string(key)).second) {
    world_.Log().Log("the localised format of " + Quoted(key) + " cannot be filled with " +
                     std::to_string(args.size()) + " arguments: " + Quoted(format));
  }
  // The text is returned even after a misfit. The explicit move is needed because a member of a
  // local is not moved implicitly on return.
  return std::move(result.Text);
}

}  // namespace cairn::ui
