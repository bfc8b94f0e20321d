#pragma once
// The typed logger of the logging facade: a logger of category T, drawn from the logger
// factory registered in the core's container. The container makes one for any T on request
// (an open-generic transient), so a class asks for Logger<Self> in its constructor.
//
// The facade's types stay in typed_logger.cpp: logic headers that include this one need not
// see them.

#include <memory>
#include <string>
#include <string_view>

#include "core/di/service_collection.h"
#include "core/di/service_provider.h"

namespace cairn {

class ILogger;
class ILoggerFactory;

namespace logger_detail {
// A logger of categoryName from the container's logger factory (required).
std::shared_ptr<ILogger> CreateLogger(di::IServiceProvider& provider, const std::string& categoryName);
void WriteError(ILogger& logger, std::string_view text);
}  // namespace logger_detail

// Registers factory as the container's singleton logger factory; an absent one is refused.
void AddLoggerFactory(di::ServiceCollection& services, std::shared_ptr<ILoggerFactory> factory);

template <class T>
class Logger {
 public:
  explicit Logger(di::IServiceProvider& provider) : logger_(logger_detail::CreateLogger(provider, CategoryName())) {}

  ILogger& Get() const { return *logger_; }
  // Error texts are formatted first and written as they stand.
  void Error(std::string_view text) const { logger_detail::WriteError(*logger_, text); }

  static std::string CategoryName() {
    if constexpr (requires { T::CairnTypeName; }) return std::string(T::CairnTypeName);
    else return di::TypeDisplayName(typeid(T));
  }

 private:
  std::shared_ptr<ILogger> logger_;
};

}  // namespace cairn
