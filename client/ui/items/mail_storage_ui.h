#pragma once
// The mail inbox: one row per mail, newest first, the selected mail's item described below, and
// a claim button per row: take a plain mail's items, open a loot box, or open a shop entry kept
// in the mail. Selecting a mail marks it seen (two frames after each drawing the newest mail is
// selected); expired mails are removed by the check command while the window is shown. The "!"
// badge of a mail button (MailStorageBtnNotif) shows while the storage has unseen changes.
//
//   ShowWindowByKey(world, window_keys::kMailStorageUI, "the HUD's mail button");
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/items/storage_window_parts.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/gradient.h"
#include "engine/ui/ui_events.h"
#include "logic/items/mail_storage_module.h"

namespace cairn {
class GameItemDef;
struct MailStorageChangesSeenEvent;
struct MailStorageUpdatedEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;
class GameItemDescriptionPanel;
class HintListBlockElement;
class ItemSpecialPropertiesGroup;

// The time left of a limited mail as its row shows it: days, hours and minutes, the minutes plus
// one (a mail with 1 h 30 min 20 s left reads 0, 1, 31).
struct MailTimeLeft {
  int64_t Days = 0;
  int64_t Hours = 0;
  int64_t Minutes = 0;
  static MailTimeLeft Of(int64_t seconds);
};

class MailItemElement final : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  enum class Kind { Plain, LootBox, ShopEntry };

  MailItemElement() = default;
  MailItemElement(const MailItemElement& original) = default;

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _rarityIcon;
  engine::Ref<engine::Text> _count;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::GameObject> _notEnoughNotif;
  engine::Ref<engine::Text> _remainingTime;
  engine::Ref<engine::Text> _itemName;
  engine::Ref<engine::GameObject> _highLightObject;
  engine::Ref<engine::Image> _buttonImage;
  engine::Color _orangeButtonColor{0.85f, 0.5f, 0.15f, 1};
  engine::Color _standardButtonColor = kStorageButton;
  engine::Ref<engine::GameObject> _durabilitiGo;
  engine::Ref<engine::Image> _durabilityImage;
  engine::Gradient _gradient;  // the durability bar's colour by its fill
  engine::Ref<engine::Text> _buttonText;
  engine::Ref<CounterUnit> _poi;
  engine::Ref<ItemSpecialPropertiesGroup> _specialProperties;  // optional
  std::function<void(int)> OnClick;

  void Setup(int elementIndex);
  void UpdateData();
  void SetSelected(bool selected);
  void OnPointerClick(engine::PointerEventData& data) override;
  Kind MailKind() const { return _kind; }
  int ElementIndex() const { return _elementIndex; }
  // The claim button's action, as a tap on it runs it.
  void Claim();

 protected:
  void Update() override { UpdateData(); }

 private:
  const MailObject* Mail() const;
  int _elementIndex = -1;
  const GameItemDef* _gameItem = nullptr;
  Kind _kind = Kind::Plain;
};

class MailItemDescription final : public engine::Behaviour {
 public:
  MailItemDescription() = default;
  MailItemDescription(const MailItemDescription& original) = default;

  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Image> _rarityType;
  engine::Ref<GameItemDescriptionPanel> _descriptionPanel;
  engine::Ref<engine::Text> _fullDesc;
  engine::Ref<HintListBlockElement> _propertyTemplate;
  engine::Ref<engine::GameObject> _propertiesVignette;
  engine::Ref<engine::RectTransform> _descriptionRoot;

  void Setup(const GameItemDef& def, const MailObject& mailObject);

 private:
  std::vector<engine::Ref<HintListBlockElement>> _propertiesElements;
};

class MailStorageUI final : public UiWindow<MailStorageUI> {
 public:
  MailStorageUI() = default;
  MailStorageUI(const MailStorageUI& original) = default;

  engine::Ref<engine::Button> _closeButton;
  engine::Ref<MailItemDescription> _mailItemDescription;
  engine::Ref<engine::RectTransform> _contentRoot;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<MailItemElement> _mailItemElementPrototype;
  engine::Ref<engine::GameObject> _descrObj;
  engine::Ref<engine::GameObject> _emptyBg;
  engine::Ref<engine::Button> _listViewButton;  // opens the mail list view

  void Draw();
  void SetSelected(int index);
  void Hide();
  const std::vector<engine::Ref<MailItemElement>>& Rows() const { return _currElements; }
  int Selected() const { return _currSelected; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnMailUpdated(const MailStorageUpdatedEvent& e);
  async::Task<void> SelectDefault(async::CancellationToken stop);

  std::vector<engine::Ref<MailItemElement>> _currElements;
  int _currSelected = -1;
  engine::Routine _defaultSelection;
  Lifetime lifetime_;
};

// The "!" on a button that opens the mail: shown while the storage has changes not looked at.
class MailStorageBtnNotif final : public engine::Behaviour {
 public:
  MailStorageBtnNotif() = default;
  MailStorageBtnNotif(const MailStorageBtnNotif& original) = default;
  engine::Ref<CounterUnit> _counterUnit;
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  void OnSeen(const MailStorageChangesSeenEvent& e);
  void OnUpdated(const MailStorageUpdatedEvent& e);
  Lifetime lifetime_;
};

}  // namespace cairn::ui
