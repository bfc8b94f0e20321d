/*
 * Holds the values a core is built from and guards the save list against being used by two cores.
 * The list constructor wraps the save in a factory and delegates to the factory constructor, so a
 * core sees just one way of getting its states. The list is taken when that factory runs, not when
 * the settings are made.
 */
#include "core/logic/shared_logic_settings.h"

#include <stdexcept>

#include "core/di/inject.h"

namespace cairn {

ModuleStateList SaveListOnce::Take() {
  // Testing and setting taken_ must be one step, or two cores built on different threads could
  // both receive the list.
  std::lock_guard lock(mutex_);
  if (!states_) return {};  // a new game: a new empty list every time
  // With three saved states the first call returns them and the second throws. An empty list holds
  // no object that could be shared, so it may be taken repeatedly.
  if (taken_ && !states_->empty()) {
    throw std::logic_error(
        "The saved states of these settings were already handed to a logic core; two cores would share one state. "
        "Use Clone for a second core.");
  }
  taken_ = true;
  // Copies the list but not the states: the pointers lead to the same objects that states_ keeps.
  return *states_;
}

namespace {
SavedStatesFactory ObjectListFactory(std::optional<ModuleStateList> states) {
  // std::function needs a copyable callable and SaveListOnce holds a mutex, so it sits behind a
  // shared pointer. This also makes every copy of the factory, such as those SavesProviderFactory
  // returns, share one taken flag.
  auto once = std::make_shared<SaveListOnce>(std::move(states));
  return [once](di::IServiceProvider& sp) -> std::shared_ptr<ISavedStatesProvider> {
    return di::CreateInstance<ObjectSavedStatesProvider>(sp, std::make_shared<ModuleStateList>(once->Take()));
  };
}
}  // namespace

SharedLogicSettings::SharedLogicSettings(std::shared_ptr<SerializerBase> serializer,
                                         std::shared_ptr<ILoggerFactory> loggerFactory,
                                         std::shared_ptr<Definitions> defs,
                                         std::shared_ptr<SharedLogicHashMaps> hashMaps,
                                         std::shared_ptr<IAnalyticsEventHandler> analyticsEventHandler,
                                         std::optional<ModuleStateList> states,
                                         std::shared_ptr<cairn::SystemTimer> systemTimer)
    : SharedLogicSettings(std::move(serializer), std::move(loggerFactory), std::move(defs), std::move(hashMaps),
                          std::move(analyticsEventHandler), ObjectListFactory(std::move(states)),
                          std::move(systemTimer)) {}

// Only the timer gets a replacement when absent; the other arguments are stored as given, even
// null. Missing hash maps are thus refused later, when a core installs its services.
SharedLogicSettings::SharedLogicSettings(std::shared_ptr<SerializerBase> serializer,
                                         std::shared_ptr<ILoggerFactory> loggerFactory,
                                         std::shared_ptr<Definitions> defs,
                                         std::shared_ptr<SharedLogicHashMaps> hashMaps,
                                         std::shared_ptr<IAnalyticsEventHandler> analyticsEventHandler,
                                         cairn::SavedStatesFactory savesProviderFactory,
                                         std::shared_ptr<cairn::SystemTimer> systemTimer)
    : serializer_(std::move(serializer)),
      loggerFactory_(std::move(loggerFactory)),
      defs_(std::move(defs)),
      hashMaps_(std::move(hashMaps)),
      analyticsEventHandler_(std::move(analyticsEventHandler)),
      savesProviderFactory_(std::move(savesProviderFactory)),
      systemTimer_(systemTimer ? std::move(systemTimer) : std::make_shared<DefaultSystemTimer>()) {}

std::shared_ptr<SharedLogicSettings> SharedLogicSettings::FromOtherWithNewSave(const ISharedLogicSettings& other,
                                                                               ModuleStateList save) {
  // The explicit optional selects the list constructor, which gives the new settings their own
  // untaken SaveListOnce. That is why a clone can be built although the list of the other settings
  // is already spent.
  return std::make_shared<SharedLogicSettings>(other.Serializer(), other.LoggerFactory(), other.Defs(),
                                               other.HashMaps(), other.AnalyticsEventHandler(),
                                               std::optional<ModuleStateList>(std::move(save)), other.SystemTimer());
}

}  // namespace cairn
