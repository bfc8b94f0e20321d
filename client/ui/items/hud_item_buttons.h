#pragma once
// The badges of the HUD's craft and mail buttons, and the buttons themselves. A badge is only
// shown or hidden: the craft badge while an opened in-hand recipe within the player's level has
// not been looked at, the mail badge while a mail is unseen. Each redraws when shown and on its
// two events while shown. The craft button opens the in-hand craft window, the mail button the
// mail window, both by key; the bag button, with no badge, the player's inventory.
//
//   AddHudItemButtons(hudRoot);   // the bag, craft and mail buttons in the HUD's indicators

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
struct LevelUpEvent;
struct MailStorageChangesSeenEvent;
struct MailStorageUpdatedEvent;
struct OnRecipeWatchEvent;
namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;

// Whether an opened in-hand recipe within the player's level is still unwatched.
bool HasUnwatchedInHandRecipe(engine::World& world);

class CraftBadge : public engine::Behaviour {
 public:
  engine::Ref<CounterUnit> _counterUnit;

  void Draw();
  void OnLevelUp(const LevelUpEvent& e);
  // Only an in-hand recipe's watching redraws it.
  void OnRecipeWatch(const OnRecipeWatchEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  CraftBadge() = default;
  CraftBadge(const CraftBadge& original) : engine::Behaviour(original), _counterUnit(original._counterUnit) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  Lifetime lifetime_;
};

class MailBadge : public engine::Behaviour {
 public:
  engine::Ref<CounterUnit> _counterUnit;

  void Draw();
  void OnUpdated(const MailStorageUpdatedEvent& e);
  void OnSeen(const MailStorageChangesSeenEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  MailBadge() = default;
  MailBadge(const MailBadge& original) : engine::Behaviour(original), _counterUnit(original._counterUnit) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  Lifetime lifetime_;
};

// The craft button's "!" badge of the in-hand craft window's HUD button.
class CraftBtnNotif final : public CraftBadge {
 public:
  CraftBtnNotif() = default;
  CraftBtnNotif(const CraftBtnNotif& original) = default;

 protected:
  void Awake() override;
};

class OpenInHandCraftBtn final : public CraftBadge {
 public:
  OpenInHandCraftBtn() = default;
  OpenInHandCraftBtn(const OpenInHandCraftBtn& original) = default;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _button;
};

class CraftBtnCounterUnit final : public CraftBadge {
 public:
  CraftBtnCounterUnit() = default;
  CraftBtnCounterUnit(const CraftBtnCounterUnit& original) = default;
};

class OpenMailBtn final : public MailBadge {
 public:
  OpenMailBtn() = default;
  OpenMailBtn(const OpenMailBtn& original) = default;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _button;
};

class OpenInventoryBtn final : public engine::Behaviour {
 public:
  OpenInventoryBtn() = default;
  OpenInventoryBtn(const OpenInventoryBtn& original) = default;

  engine::Ref<CounterUnit> _counterUnit;  // never shown

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _button;
};

class MailBtnCounterUnit final : public MailBadge {
 public:
  MailBtnCounterUnit() = default;
  MailBtnCounterUnit(const MailBtnCounterUnit& original) = default;
};

// The HUD's craft and mail buttons with their badges, above the stat bars' right end.
void AddHudItemButtons(engine::GameObject& hudRoot);

}  // namespace cairn::ui
