/*
 * Passes cloud-save requests to the behaviour it was given and implements the content type they
 * exchange. The task methods reach the behaviour through Behaviour(), which throws when there is
 * none; the callback methods start the same task and let Forward await it and call the function.
 * CloudResult converts between bytes and text when the other form is asked for, so its const
 * readers can change what it stores.
 */
#include "services/play/cloud_service.h"

#include <functional>
#include <stdexcept>

#include "engine/scene/world.h"
#include "framework/services/services_manager.h"

namespace cairn {
namespace {

// Runs an operation on its own and hands its outcome on.
template <class R>
void Forward(async::Task<R> operation, std::function<void(R)> callback) {
  // The operation and the callback are parameters so that they live in the coroutine's frame;
  // captures would die with the lambda object when Forward returns.
  const async::Task<void> running = [](async::Task<R> operation, std::function<void(R)> callback) -> async::Task<void> {
    R result = co_await operation;
    if (callback) callback(std::move(result));
  }(std::move(operation), std::move(callback));
}

}  // namespace

// Uses the same two fields as operator==, so equal saves hash alike. The factor 33 keeps equal Key
// and Name hashes from simply cancelling out: with both at 2 the result is 2 ^ 66 = 64, not 0.
std::size_t CloudSave::Hash() const {
  return std::hash<std::string>{}(Key) ^ (33 * std::hash<std::string>{}(Name));
}

CloudResult CloudResult::FromText(std::string text) {
  CloudResult result;
  result.type_ = ContentType::String;
  result.text_ = std::move(text);
  return result;
}

CloudResult CloudResult::FromBytes(std::vector<std::uint8_t> bytes) {
  CloudResult result;
  result.type_ = ContentType::Bytes;
  result.bytes_ = std::move(bytes);
  return result;
}

const std::vector<std::uint8_t>& CloudResult::DataBytes() const {
  static const std::vector<std::uint8_t> kNone;
  if (!bytes_ && text_) bytes_.emplace(text_->begin(), text_->end());
  return bytes_ ? *bytes_ : kNone;
}

const std::string& CloudResult::DataString() const {
  static const std::string kNone;
  if (!text_ && bytes_) text_.emplace(bytes_->begin(), bytes_->end());
  return text_ ? *text_ : kNone;
}

std::string CloudResult::ToString() const {
  // Text is looked at first, so a two-byte result reports "Bytes: 2" until DataString has been
  // called and "String: 2" after.
  if (text_) return "String: " + std::to_string(text_->size());
  if (bytes_) return "Bytes: " + std::to_string(bytes_->size());
  return "Save is Null";
}

bool operator==(const CloudResult& a, const CloudResult& b) {
  if (a.text_ && b.text_) return *a.text_ == *b.text_;
  if (!a.text_ && !a.bytes_ && !b.text_ && !b.bytes_) return true;
  // A text-only result and a bytes-only one compare unequal even with the same content, until one
  // has been converted to the other's form.
  return a.bytes_ && b.bytes_ && *a.bytes_ == *b.bytes_;
}

ICloudBehaviour& CloudService::Behaviour() const {
  if (!behaviour) throw std::logic_error("CloudService : no behaviour");
  return *behaviour;
}

void CloudService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  if (!behaviour) {
    world_->Log().LogError("CloudService : Inject: Inject() behaviour is null");
    return;
  }
  behaviour->Inject(servicesManager);
}

async::Task<bool> CloudService::Initialize() {
  const bool initialized = co_await Behaviour().Initialize();
  SetState(initialized ? ServiceState::Success : ServiceState::Failed);
  co_return initialized;
}

async::Task<Callback<>> CloudService::Fetch(std::vector<CloudSave>& cloudSaves) {
  const Callback<std::vector<CloudSave>> fetched = co_await Behaviour().Fetch();
  if (!fetched.IsSuccess()) co_return Callback<>::Failed.WithError(fetched.Error());
  cloudSaves = fetched.Data();
  co_return Callback<>::Success;
}

// Not a coroutine, unlike Fetch: with no behaviour it throws at the call itself instead of through
// the task. Save and Delete do the same.
async::Task<Callback<CloudResult>> CloudService::Load(const CloudSave& cloudSave) { return Behaviour().Load(cloudSave); }

async::Task<Callback<CloudSave>> CloudService::Save(const std::string& name, const CloudResult& result, bool force) {
  return Behaviour().Save(name, result, force);
}

async::Task<Callback<>> CloudService::Delete(const CloudSave& cloudSave) { return Behaviour().Delete(cloudSave); }
void CloudService::Disconnect() { Behaviour().Disconnect(); }
void CloudService::LockSave(const CloudSave& cloudSave) { Behaviour().LockSave(cloudSave); }
void CloudService::UnlockSave(const CloudSave& cloudSave) { Behaviour().UnlockSave(cloudSave); }

void CloudService::FetchSaves(std::vector<CloudSave>& cloudSaves, std::function<void(Callback<bool>)> callback) {
  // Fetch's Callback has no data, so the bool handed on is false even on success; IsSuccess and
  // the filled list tell the outcome.
  Forward<Callback<>>(Fetch(cloudSaves), [callback = std::move(callback)](Callback<> result) {
    if (callback) callback(Callback<bool>(result.IsSuccess(), false, result.Error()));
  });
}

void CloudService::LoadData(const CloudSave& cloudSave, std::function<void(Callback<CloudResult>)> callback) {
  Forward(Load(cloudSave), std::move(callback));
}

void CloudService::SaveData(const std::string& name, const CloudResult& result, bool force,
                            std::function<void(Callback<CloudSave>)> callback) {
  Forward(Save(name, result, force), std::move(callback));
}

void CloudService::DeleteSave(const CloudSave& cloudSave, std::function<void(Callback<>)> callback) {
  Forward(Delete(cloudSave), std::move(callback));
}

}  // namespace cairn
