#pragma once
// What a target panel asks of the row of effect icons it shows for its enemy: bound to the
// enemy's effect handler, rebuilt from it, changed one effect or one stack at a time, shown and
// hidden with the panel. The HUD's temporary-effects row implements it; the panels find it on
// the row's object.

#include <string>

namespace cairn {
class ITemporaryEffectHandler;
}  // namespace cairn

namespace cairn::ui::hud {

class ITargetEffectsRow {
 public:
  virtual ~ITargetEffectsRow() = default;
  // None unbinds the row.
  virtual void SetEffectHandler(ITemporaryEffectHandler* handler) = 0;
  // One icon per effect the bound handler has now.
  virtual void UpdateAllBuffView() = 0;
  virtual void RemoveAllBuffViews() = 0;
  virtual void AddBuffView(const std::string& buffId) = 0;
  virtual void RemoveBuffView(const std::string& buffId) = 0;
  virtual void AddBuffViewStack(const std::string& buffId) = 0;
  virtual void RemoveBuffViewStack(const std::string& buffId) = 0;
  // Shows or hides the row's object.
  virtual void SetRowActive(bool active) = 0;
};

}  // namespace cairn::ui::hud
