#pragma once
// The class name and message of a caught error, for the services layer's log lines
// ("...: std::invalid_argument: Type X not found").

#include <exception>
#include <string>

namespace cairn {

// The readable C++ class of the error ("std::out_of_range"); "unknown" for what is no
// std::exception.
std::string ErrorClassName(const std::exception_ptr& error);

// The class name, ": " and the message.
std::string ErrorClassAndText(const std::exception_ptr& error);

}  // namespace cairn
