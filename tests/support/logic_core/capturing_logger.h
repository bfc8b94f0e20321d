#pragma once
// A logger factory for tests that keeps every entry. Only declared here: callers that use the
// factory include the logging facade (core/logging/logger.h) themselves.

#include <memory>
#include <string>
#include <vector>

namespace cairn {
class ILoggerFactory;
}

namespace cairn::testsupport {

// A logger factory whose loggers append "{Level} {text}" to entries.
std::shared_ptr<ILoggerFactory> MakeCapturingLoggerFactory(std::shared_ptr<std::vector<std::string>> entries);

}  // namespace cairn::testsupport
