#pragma once
// The account's small screens: the reset (a question, then a window showing a code the player
// types to wipe the game), the mail to the developers the rate-us flow offers, the community
// buttons whose addresses the current language has, and a hidden control that switches the
// next start between the production and staging configuration after eight taps in order.
//
//   GameResetView::Show(world);              // a new code each time
//   WriteDevelopersPopUp::Show(world);
//
// Main thread only.

#include <array>
#include <string>
#include <string_view>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class Button;
class InputField;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

// Asks, then shows the reset window; bound to the button on its object.
class DeleteUserBtn final : public engine::Behaviour {
 public:
  void DeleteUser();

 protected:
  void Awake() override;
};

class GameResetView final : public UiWindow<GameResetView> {
 public:
  GameResetView() = default;
  GameResetView(const GameResetView& original);

  engine::Ref<engine::InputField> _inputText;
  engine::Ref<engine::Button> _cancelButton;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Text> _description;

  static void Show(engine::World& world);
  // A new code from 1000 to 9998, shown; the input emptied.
  void ResetView();
  // The exact code resets the game and reloads it.
  void CheckText(const std::string& text);
  const std::string& Code() const { return _code; }

 protected:
  void Awake() override;

 private:
  void HideView();
  std::string _code;
};

class WriteDevelopersPopUp final : public UiWindow<WriteDevelopersPopUp, PopUp> {
 public:
  WriteDevelopersPopUp() = default;
  WriteDevelopersPopUp(const WriteDevelopersPopUp& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _writeDevelopersBtn;

  static void Show(engine::World& world);
  // The pre-filled mail; the pop-up stays open.
  void WriteDevelopers();
};

class SocialNetworkButtonsGroup final : public engine::Behaviour {
 public:
  static constexpr std::string_view FACEBOOK_KEY = "community_Fb_url_key";
  static constexpr std::string_view VK_KEY = "community_Vk_url_key";
  static constexpr std::string_view DISCORD_KEY = "community_Discord_url_key";

  engine::Ref<engine::Button> _discordBtn;
  engine::Ref<engine::Button> _vkBtn;
  engine::Ref<engine::Button> _fbBtn;

  void Refresh();
  bool Subscribed() const { return subscription_ != 0; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Signal<>::Connection subscription_ = 0;
};

class SwitchEnvironmentView final : public engine::Behaviour {
 public:
  // The access sequence of this hidden control.
  static constexpr std::array<int, 8> _order = {1, 3, 2, 4, 4, 2, 3, 1};

  engine::Ref<engine::Button> _one;
  engine::Ref<engine::Button> _two;
  engine::Ref<engine::Button> _three;
  engine::Ref<engine::Button> _four;

  void Process(int tap);
  int CurrentNeed() const { return _currentNeed; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Switch();
  int _currentNeed = 0;
  float _timer = 0;
};

// The reset window's and the mail pop-up's templates and keys.
void InstallAccountViews(engine::World& world);

}  // namespace cairn::ui
