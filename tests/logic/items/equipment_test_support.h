#pragma once
// What the equipment and mail tests hear: the equipment's and the mail's events by name, with
// the fields that tell them apart, in push order. Made in the test-support library.

#include <string>
#include <vector>

#include "core/events/lifetime.h"

namespace cairn {
class EventManager;
struct ArmorChangeEvent;
struct BagChangeEvent;
struct EquipEvent;
struct EquipmentChangeEvent;
struct FastUsageSlotChangeEvent;
struct GetAndEquipItem;
struct MailStorageAddEvent;
struct MailStorageChangesSeenEvent;
struct MailStorageTakeEvent;
struct MailStorageUpdatedEvent;
struct OnGetItemEvent;
struct OnSwitchWeaponSlotEvent;
struct StorageChangeEvent;
struct WeaponChangeEvent;
}  // namespace cairn

namespace cairn::items_test {

class EquipmentEvents {
 public:
  explicit EquipmentEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;

 private:
  void OnEquip(const EquipEvent&);
  void OnWeapon(const WeaponChangeEvent&);
  void OnArmor(const ArmorChangeEvent&);
  void OnBag(const BagChangeEvent&);
  void OnFastSlot(const FastUsageSlotChangeEvent&);
  void OnEquipment(const EquipmentChangeEvent&);
  void OnGetAndEquip(const GetAndEquipItem&);
  void OnSwitch(const OnSwitchWeaponSlotEvent&);
  void OnStorage(const StorageChangeEvent&);
  void OnGetItem(const OnGetItemEvent&);
  void OnMailAdd(const MailStorageAddEvent&);
  void OnMailUpdated(const MailStorageUpdatedEvent&);
  void OnMailSeen(const MailStorageChangesSeenEvent&);
  void OnMailTake(const MailStorageTakeEvent&);

  Lifetime lifetime_;
};

}  // namespace cairn::items_test
