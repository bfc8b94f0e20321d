/*
 * Renders an outcome as text for the ToString of all Callback forms.
 */
#include "framework/services/callback.h"

namespace cairn::callback_detail {

// Success ignores any error text; a failure without one gives "Error: ".
std::string Text(bool isSuccess, const std::string& error) { return isSuccess ? std::string("Success") : "Error: " + error; }

}  // namespace cairn::callback_detail
