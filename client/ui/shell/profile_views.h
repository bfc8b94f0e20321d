#pragma once
// The player's names: the nickname window and the button that opens it, the label that shows
// the nickname, and the general name-entry window other screens reuse (the pets' names). Both
// windows take a name of 5 to 19 ASCII letters, digits, '.' and '_', not only digits, with no
// '.' at either end and no two in a row; '"' never reaches a shown or stored name.
//
//   auto* names = WindowByKey<ChangeNameView>(world, window_keys::kChangeNameView, "the pet's rename");
//   names->NameChanged = [](const std::string& name) { ... };
//   names->SetName(pet.Name);
//
// The nickname is the identity provider's: a refused one offers the provider's first free
// alternative, or, with none, a notice that it cannot be used. Main thread only.

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "client/ui/ui_window.h"
#include "core/events/client_events.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "net/auth/identity_provider.h"

namespace cairn::engine {
class Button;
class GameObject;
class InputField;
class Sprite;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

// The name rule of both windows.
const std::regex& NameValidator();
bool IsValidName(std::string_view name);
// The text without its '"' characters.
std::string WithoutQuotes(std::string_view text);

// What both windows share: the input, the change button and its two looks.
struct NameEntryParts {
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::InputField> _inputText;
  engine::Ref<engine::Button> _changeButton;
  std::shared_ptr<const engine::Sprite> _buttonActiveSprite;
  std::shared_ptr<const engine::Sprite> _buttonInActiveSprite;
};

class ChangeNameView final : public UiWindow<ChangeNameView>, public NameEntryParts {
 public:
  ChangeNameView() = default;
  ChangeNameView(const ChangeNameView& original);

  // Called with each confirmed name.
  std::function<void(const std::string&)> NameChanged;
  // Replaces the name rule when set.
  std::optional<std::regex> OverrideValidator;

  void SetName(const std::string& newName);
  const std::string& CurrentName() const { return _currentName; }
  void CheckText(const std::string& text);
  void TryChangeName();

 protected:
  void Start() override { Wire(); }

 private:
  void Wire();
  std::string _currentName;
  bool _initialized = false;
};

class ChangeNickNameView final : public UiWindow<ChangeNickNameView>, public NameEntryParts {
 public:
  ChangeNickNameView() = default;
  ChangeNickNameView(const ChangeNickNameView& original);

  engine::Ref<engine::GameObject> _canNotUseThisNickNameObject;

  const std::string& CurrentName() const { return _currentName; }
  void CheckText(const std::string& text);
  // The identity provider to ask, instead of the game core's; before the window starts.
  void UseIdentity(std::shared_ptr<auth::IdentityProviderBase> identity) { identity_ = std::move(identity); }

 protected:
  void Start() override;

 private:
  std::shared_ptr<auth::IdentityProviderBase> Identity();
  async::Task<void> LoadName();
  async::Task<void> TryChangeNickName(std::string text);
  std::string _currentName;
  std::shared_ptr<auth::IdentityProviderBase> identity_;
};

// Opens the nickname window.
class ChangeNameBtn final : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> _changeNameButton;

 protected:
  void Awake() override;
};

// The nickname on the label of its object.
class NickName final : public engine::Behaviour {
 public:
  void OnGameCoreInitialize(const GameCoreInitializeEvent& e);
  void OnNicknameUpdated(const auth::UpdateCachedNicknameEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  async::Task<void> SetUp();
  void Show(std::string_view text);
  Lifetime lifetime_;
};

// The two windows' templates and keys.
void InstallProfileViews(engine::World& world);

}  // namespace cairn::ui
