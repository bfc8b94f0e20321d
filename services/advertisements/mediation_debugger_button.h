#pragma once
// A button that opens the advert back end's debugger: when the component wakes it looks for a
// button on its own object and, when there is one, makes its click open the debugger of the
// advertisement service's live instance (nothing while there is none).

#include "engine/scene/component.h"

namespace cairn::ads {

class MediationDebugerButton final : public engine::Behaviour {
 public:
  MediationDebugerButton() = default;
  MediationDebugerButton(const MediationDebugerButton& original) : engine::Behaviour(original) {}

 protected:
  void Awake() override;
};

}  // namespace cairn::ads
