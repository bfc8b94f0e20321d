/*
 * Gathers the boxes and labels of all drawers into one list per GUI phase. The constructor
 * registers RunPass with the world and the destructor takes it out again, because the registered
 * callback holds this object's address.
 */
#include "engine/ui/immediate_gui.h"

#include <exception>
#include <string>

#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn::engine {

ImmediateGui& ImmediateGui::Of(World& world) { return world.Statics().Get<ImmediateGui>(); }

ImmediateGui::ImmediateGui(World& world) : world_(world) {
  system_ = world.AddSystem(SystemPhase::Gui, [this] { RunPass(); });
}

ImmediateGui::~ImmediateGui() { world_.RemoveSystem(SystemPhase::Gui, system_); }

void ImmediateGui::Box(const Rect& area, std::string_view text, const GuiStyle& style) {
  // The text is copied, so the caller's view need only last for this call.
  pass_.push_back({GuiElement::Kind::Box, area, std::string(text), style});
}

void ImmediateGui::Label(const Rect& area, std::string_view text, const GuiStyle& style) {
  pass_.push_back({GuiElement::Kind::Label, area, std::string(text), style});
}

void ImmediateGui::RunPass() {
  pass_.clear();
  // One drawer that throws loses its own part of the pass, not the others'.
  drawers_.RaiseEach(
      [this](const std::exception* e) {
        world_.Log().LogError(std::string("Exception in an immediate GUI drawer: ") + (e != nullptr ? e->what() : "unknown"));
      },
      *this);
}

}  // namespace cairn::engine
