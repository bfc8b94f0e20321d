#include "services/notifications/notification_service.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/scene/world.h"
#include "framework/services/services_manager.h"

namespace cairn {

bool NotificationSound::HasSound() const {
  return Sound && std::any_of(Sound->begin(), Sound->end(), [](char c) { return c != ' ' && (c < '\t' || c > '\r'); });
}

std::string NotificationVibrate::ToString() const {
  std::string text;
  if (!HasVibrations()) return text;
  for (std::size_t i = 0; i < Vibrations->size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string((*Vibrations)[i]);
  }
  return text;
}

std::size_t NotificationVibrate::GetHashCode() const { return std::hash<const void*>{}(Vibrations.get()); }

bool operator==(const NotificationVibrate& a, const NotificationVibrate& b) {
  if (!a.HasVibrations() || !b.HasVibrations()) return a.HasVibrations() == b.HasVibrations();
  const std::size_t shared = std::min(a.Vibrations->size(), b.Vibrations->size());
  return std::equal(a.Vibrations->begin(), a.Vibrations->begin() + static_cast<std::ptrdiff_t>(shared),
                    b.Vibrations->begin());
}

NotificationChannelConfig::NotificationChannelConfig(std::string name)
    : Name(std::move(name)),
      Description("For general notifications"),
      Importance(cairn::Importance::High),
      LockScreenVisibility(cairn::LockScreenVisibility::Public),
      CanShowBadge(true) {}

NotificationChannelConfig::operator NotificationChannelParams() const {
  NotificationChannelParams params;
  params.Name = Name;
  params.CanByPassDontDisturb = CanByPassDontDisturb;
  params.Description = Description;
  params.Light = NotificationLight{NotificationLightIsEnabled, NotificationLightOnMS, NotificationLightOffMS, {}};
  params.Vibrate.Vibrations = std::make_shared<const std::vector<int>>(std::vector<int>{0, 100, 100, 100});
  params.Importance = Importance;
  params.LockScreenVisibility = LockScreenVisibility;
  params.Sound = cairn::NotificationSound(NotificationSound);
  params.CanShowBadge = CanShowBadge;
  return params;
}

int DummyNotificationService::Send(int, const std::string&, const NotificationParams&) {
  throw std::logic_error("Not implemented");
}

void NotificationService::Inject(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

async::Task<bool> NotificationService::Initialize() {
  if (!notificationService_) {
    SetState(ServiceState::Failed);
    co_return false;
  }
  SetState(ServiceState::Initialization);
  try {
    co_await notificationService_->Initialize();
  } catch (const std::exception& e) {
    SetState(ServiceState::Failed);
    // The back end's own failure: the service stays off, the others come up.
    if (world_ != nullptr) world_->Log().LogError(std::string("[NotificationService] ") + e.what());
    co_return false;
  }
  SetState(ServiceState::Success);
  co_return true;
}

bool NotificationService::HasChannel(const std::string& id) { return notificationService_ && notificationService_->HasChannel(id); }

int NotificationService::Send(const std::string& channelId, const NotificationParams& params) {
  return notificationService_ ? notificationService_->Send(channelId, params) : -1;
}

int NotificationService::Resend(int id, const std::string& channelId, const NotificationParams& params) {
  return notificationService_ ? notificationService_->Resend(id, channelId, params) : -1;
}

void NotificationService::Create(const std::string& id, const NotificationChannelParams& channelParams) {
  if (notificationService_) notificationService_->Create(id, channelParams);
}

void NotificationService::RemoveChannel(const std::string& id) {
  if (notificationService_) notificationService_->RemoveChannel(id);
}

void NotificationService::Remove(int i) {
  if (notificationService_) notificationService_->Remove(i);
}

void NotificationService::RemoveDisplayed(int i) {
  if (notificationService_) notificationService_->RemoveDisplayedOnly(i);
}

void NotificationService::CancelAll() {
  if (notificationService_) notificationService_->CancelAll();
}

bool NotificationService::IsEnoughSettingsHandler(const ServiceSettings* serviceSettings,
                                                  std::vector<std::exception_ptr>& exceptions) {
  const auto* service =
      serviceSettings != nullptr ? dynamic_cast<const NotificationService*>(serviceSettings->ReferenceService().get()) : nullptr;
  if (service == nullptr) {
    exceptions.push_back(std::make_exception_ptr(std::runtime_error("service == null")));
    return false;
  }
  if (!service->notificationService_) {
    exceptions.push_back(std::make_exception_ptr(std::runtime_error("_notificationService == null")));
    return false;
  }
  if (!notificationService_) return false;
  return AbstractService::IsEnoughSettingsHandler(serviceSettings, exceptions);
}

}  // namespace cairn
