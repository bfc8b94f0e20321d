/*
 * Resolves the container's ILoggerFactory, makes category loggers from it and forwards error
 * texts, so a factory has to be registered before a logger is requested.
 */
#include "core/logic/typed_logger.h"

#include <stdexcept>

#include "core/logging/logger.h"

namespace cairn {

namespace logger_detail {
std::shared_ptr<ILogger> CreateLogger(di::IServiceProvider& provider, const std::string& categoryName) {
  std::shared_ptr<ILogger> logger = provider.GetRequiredService<ILoggerFactory>()->CreateLogger(categoryName);
  // Logger<T> dereferences its pointer unchecked in Get and Error, so a null has to stop
  // construction here.
  if (!logger) throw std::invalid_argument("the logger factory made no logger for " + categoryName);
  return logger;
}
void WriteError(ILogger& logger, std::string_view text) { LogError(logger, text); }
}  // namespace logger_detail

void AddLoggerFactory(di::ServiceCollection& services, std::shared_ptr<ILoggerFactory> factory) {
  services.AddSingletonInstance<ILoggerFactory>(std::move(factory));
}

}  // namespace cairn
