#pragma once
// The pop-up that announces an island new on the global map: its name, its picture and, for one
// that will disappear, the time it has left. The player closes it or asks to be shown the island,
// which selects it on the map (the camera then glides to it). While the tutorial runs the close
// button stays hidden, so the only way on is to be shown the island.
//
//   ShowWindowByKey(world, NewLocationPopUpData{"raid_isle"}, true, "a new island's announcement");
//
// Both ways out are pushed as NewLocationPopUpClosedEvent (IsAgree true for the show button).

#include <functional>
#include <string>

#include "client/ui/ui_window.h"

namespace cairn::engine {
class Button;
class Image;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class PopUp;
class NewLocationPopUp;

struct NewLocationPopUpData {
  using Window = NewLocationPopUp;
  std::string LocationId;
};

class NewLocationPopUp final : public UiWindow<NewLocationPopUp>, public ParametrizedWindow<NewLocationPopUpData> {
 public:
  NewLocationPopUp() = default;
  NewLocationPopUp(const NewLocationPopUp& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _timerText;
  engine::Ref<engine::Button> _showBtn;
  engine::Ref<engine::Image> _icon;
  engine::Ref<PopUp> _motion;

  void SetParameters(const NewLocationPopUpData& parameters) override;
  const NewLocationPopUpData& Parameters() const { return data_; }
  void Close();
  void Show();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  NewLocationPopUpData data_;
  std::function<std::string()> timerText_;
};

// Registers "UI/NewLocationPopUp" and its key.
void InstallNewLocationPopUp(engine::World& world);

}  // namespace cairn::ui
