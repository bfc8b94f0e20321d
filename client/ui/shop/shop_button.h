#pragma once
// The ways into the shop from other screens: the button that opens it on its special tab, the
// "!" badge on it (an unseen special offer or unseen mail), and the button that leaves the shop
// for the mail storage with its own badge. Badges redraw on the offer and mail events while
// active. ShopContentObject is a plain cell of one entry (ribbon, picture, name and, for an
// entry sold for coins, the price) whose button's click is its OnClick.
//
//   hudRoot: button.AddComponent<ShopButton>(); badge.AddComponent<ShopBtnCounterUnit>()._counterUnit = &counter;

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class ShopResource;
struct AnySpecialOfferSeenEvent;
struct MailStorageChangesSeenEvent;
struct MailStorageUpdatedEvent;
struct SpecialOfferStartEvent;
struct SpecialOfferStopEvent;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;
class ShopItemRibbon;

class ShopButton final : public engine::Behaviour {
 public:
  ShopButton() = default;
  ShopButton(const ShopButton& original) = default;
  // Opens the shop on its special tab.
  void Show();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _button;
};

class ShopBtnCounterUnit final : public engine::Behaviour {
 public:
  ShopBtnCounterUnit() = default;
  ShopBtnCounterUnit(const ShopBtnCounterUnit& original) = default;
  engine::Ref<CounterUnit> _counterUnit;
  void Draw();
  bool IsActive();

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnMailSeen(const MailStorageChangesSeenEvent&) { Draw(); }
  void OnMailUpdated(const MailStorageUpdatedEvent&) { Draw(); }
  void OnOfferStart(const SpecialOfferStartEvent&) { Draw(); }
  void OnOfferStop(const SpecialOfferStopEvent&) { Draw(); }
  void OnOfferSeen(const AnySpecialOfferSeenEvent&) { Draw(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Follow(bool subscribe);
  Lifetime lifetime_;
};

class ShopMailBtn final : public engine::Behaviour {
 public:
  ShopMailBtn() = default;
  ShopMailBtn(const ShopMailBtn& original) = default;
  engine::Ref<engine::Button> _btn;
  engine::Ref<CounterUnit> _poi;
  void Draw();

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnMailSeen(const MailStorageChangesSeenEvent&) { Draw(); }
  void OnMailUpdated(const MailStorageUpdatedEvent&) { Draw(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Lifetime lifetime_;
};

class ShopContentObject final : public engine::Behaviour {
 public:
  ShopContentObject() = default;
  ShopContentObject(const ShopContentObject& original) = default;
  engine::Ref<ShopItemRibbon> _ribbon;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Text> _priceText;
  const ShopResource* Resource = nullptr;

  void Setup(const ShopResource& resource) { Resource = &resource; }
  void Draw();
  // The click of the button on the cell's own object.
  engine::UiEvent<>& OnClick();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _btn;
  engine::UiEvent<> noButton_;
};

}  // namespace cairn::ui
