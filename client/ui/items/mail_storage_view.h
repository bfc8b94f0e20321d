#pragma once
// The mail list among the shop's tabs: one slot per mail with its name, its items as reward
// cells ("+{0}" in the last cell for what does not fit), its time left and a get button. Showing
// it, and every mail change while it shows, clears the storage's flag of unseen changes, which
// the "!" badge of the mail buttons follows.
//
//   UiWindowsManager::Instance(world).GetOrCreate<MailStorageView>().Show();   // its button in the inbox
//
// Main thread only; the slots are made as needed and kept.

#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "logic/items/mail_storage_module.h"

namespace cairn {
struct MailStorageUpdatedEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class RichText;
class ScrollRect;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;
class ShopUIToggles;

class MailObjectSlot final : public engine::Behaviour {
 public:
  MailObjectSlot() = default;
  MailObjectSlot(const MailObjectSlot& original) = default;

  engine::Ref<engine::RichText> _nameText;
  engine::Ref<engine::Image> _lifeTimeIcon;
  engine::Ref<engine::RichText> _lifeTimeText;
  engine::Ref<engine::Button> _getBtn;
  std::vector<engine::Ref<RewardElement>> _rewardElements;

  void Show(const MailObject& mail);
  void Draw();
  // False once the logic would take the mail away (its time run out; a shop mail never).
  bool RedrawTimer();
  void DrawDrop();
  int GetMailItemIndex() const;
  // The get button's action, as a tap on it runs it.
  void Claim();

 private:
  MailObject _mailObject;
  bool _hasMail = false;
};

class MailStorageView final : public UiWindow<MailStorageView> {
 public:
  MailStorageView() = default;
  MailStorageView(const MailStorageView& original) = default;

  engine::Ref<engine::GameObject> _bgPattern;
  engine::Ref<ShopUIToggles> _toggles;
  engine::Ref<engine::RectTransform> _elementsContainer;
  engine::Ref<MailObjectSlot> _elementTemplate;
  engine::Ref<engine::ScrollRect> _elementsScrollRect;
  engine::Ref<engine::Button> _closeBtn;

  void Show();
  void Close();
  void Draw();
  void GenerateEmptyElements(int targetCount);
  const std::vector<engine::Ref<MailObjectSlot>>& Slots() const { return _elements; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnMailUpdated(const MailStorageUpdatedEvent& e);
  std::vector<engine::Ref<MailObjectSlot>> _elements;
  bool _hasActiveElements = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
