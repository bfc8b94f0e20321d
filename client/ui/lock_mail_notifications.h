#pragma once
// A window that, while an opening it plays is under way, asks that items added to the mail are
// not announced: the window announces them itself. The notifications read it off the active
// windows.

namespace cairn::ui {

class ILockMailNotifications {
 public:
  virtual ~ILockMailNotifications() = default;
  virtual bool LockMailNotifications() const = 0;
};

}  // namespace cairn::ui
