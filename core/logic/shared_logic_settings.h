#pragma once
// Everything a logic core receives from outside. The serializer, logger factory, definitions,
// hash maps, analytics handler and system timer are shared by every core built from the
// settings and by every clone; only the saved-states factory differs between a core and its
// clone.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/defs/definitions.h"
#include "core/di/service_provider.h"
#include "core/logic/analytics_event_handler.h"
#include "core/logic/saved_states_providers.h"
#include "core/modules/serializer_base.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/time/system_timer.h"

namespace cairn {

class ILoggerFactory;

// Makes the source of saved module states, from the core's container.
using SavedStatesFactory = std::function<std::shared_ptr<ISavedStatesProvider>(di::IServiceProvider&)>;

class ISharedLogicSettings {
 public:
  virtual ~ISharedLogicSettings() = default;
  virtual std::shared_ptr<SerializerBase> Serializer() const = 0;
  virtual std::shared_ptr<ILoggerFactory> LoggerFactory() const = 0;
  virtual std::shared_ptr<Definitions> Defs() const = 0;  // may be absent
  virtual std::shared_ptr<SharedLogicHashMaps> HashMaps() const = 0;
  virtual std::shared_ptr<IAnalyticsEventHandler> AnalyticsEventHandler() const = 0;
  virtual SavedStatesFactory SavesProviderFactory() const = 0;
  virtual std::shared_ptr<cairn::SystemTimer> SystemTimer() const = 0;
};

class SharedLogicSettings final : public ISharedLogicSettings {
 public:
  // With a save list (absent: a new game). The saved-states factory hands the list's state
  // objects to the first core built from these settings; a second core built from them would
  // share those very objects, so it is refused: Clone makes a second core on a copy.
  SharedLogicSettings(std::shared_ptr<SerializerBase> serializer, std::shared_ptr<ILoggerFactory> loggerFactory,
                      std::shared_ptr<Definitions> defs, std::shared_ptr<SharedLogicHashMaps> hashMaps,
                      std::shared_ptr<IAnalyticsEventHandler> analyticsEventHandler,
                      std::optional<ModuleStateList> states, std::shared_ptr<cairn::SystemTimer> systemTimer);

  // With a saved-states factory. An absent system timer is replaced by DefaultSystemTimer.
  SharedLogicSettings(std::shared_ptr<SerializerBase> serializer, std::shared_ptr<ILoggerFactory> loggerFactory,
                      std::shared_ptr<Definitions> defs, std::shared_ptr<SharedLogicHashMaps> hashMaps,
                      std::shared_ptr<IAnalyticsEventHandler> analyticsEventHandler,
                      cairn::SavedStatesFactory savesProviderFactory, std::shared_ptr<cairn::SystemTimer> systemTimer);

  // other's shared values with save as the states; other's saved-states factory is not kept.
  static std::shared_ptr<SharedLogicSettings> FromOtherWithNewSave(const ISharedLogicSettings& other, ModuleStateList save);

  std::shared_ptr<SerializerBase> Serializer() const override { return serializer_; }
  std::shared_ptr<ILoggerFactory> LoggerFactory() const override { return loggerFactory_; }
  std::shared_ptr<Definitions> Defs() const override { return defs_; }
  std::shared_ptr<SharedLogicHashMaps> HashMaps() const override { return hashMaps_; }
  std::shared_ptr<IAnalyticsEventHandler> AnalyticsEventHandler() const override { return analyticsEventHandler_; }
  cairn::SavedStatesFactory SavesProviderFactory() const override { return savesProviderFactory_; }
  std::shared_ptr<cairn::SystemTimer> SystemTimer() const override { return systemTimer_; }

 private:
  std::shared_ptr<SerializerBase> serializer_;
  std::shared_ptr<ILoggerFactory> loggerFactory_;
  std::shared_ptr<Definitions> defs_;
  std::shared_ptr<SharedLogicHashMaps> hashMaps_;
  std::shared_ptr<IAnalyticsEventHandler> analyticsEventHandler_;
  cairn::SavedStatesFactory savesProviderFactory_;
  std::shared_ptr<cairn::SystemTimer> systemTimer_;
};

// The save list of a settings object, handed out once.
class SaveListOnce {
 public:
  explicit SaveListOnce(std::optional<ModuleStateList> states) : states_(std::move(states)) {}
  // The list (an empty one when absent); a second take of a non-empty list throws std::logic_error.
  ModuleStateList Take();

 private:
  std::mutex mutex_;
  std::optional<ModuleStateList> states_;
  bool taken_ = false;
};

}  // namespace cairn
