#pragma once
// The cloud-save service: the player's named saves, each loaded, saved or deleted whole, through
// a pluggable behaviour (the games platform's: GooglePlayGamesCloud). Every operation comes as a
// task of its Callback and as a call that hands the same Callback to a function.
//
//   std::vector<CloudSave> saves;
//   if ((co_await cloud->Fetch(saves)).IsSuccess()) ...
//   Callback<CloudSave> saved = co_await cloud->Save("camp", CloudResult::FromText(json), false);
//
// Not necessary: a failed cloud service holds up no other service.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/time/wall_time.h"
#include "framework/services/callback.h"
#include "framework/services/service.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

// One saved game. Two are the same save when their Name and Key are.
struct CloudSave {
  bool IsLocked = false;
  std::string Name;
  std::string Key;  // this version of the saved game
  engine::WallTime Time{};
  std::string Description;
  std::string DeviceName;

  friend bool operator==(const CloudSave& a, const CloudSave& b) { return a.Name == b.Name && a.Key == b.Key; }
  std::size_t Hash() const;
};

// A save's content: bytes or text, each form made from the other on first use and kept.
class CloudResult {
 public:
  enum class ContentType : std::int32_t { Bytes = 1, String = 2 };

  CloudResult() = default;  // holds neither form
  static CloudResult FromText(std::string text);
  static CloudResult FromBytes(std::vector<std::uint8_t> bytes);

  std::optional<bool> IsBroken;

  ContentType Type() const { return type_; }
  const std::vector<std::uint8_t>& DataBytes() const;
  const std::string& DataString() const;
  // "String: <length>", "Bytes: <count>" or "Save is Null".
  std::string ToString() const;
  // Texts when both hold text, else the byte forms (both held and equal).
  friend bool operator==(const CloudResult& a, const CloudResult& b);

 private:
  ContentType type_ = ContentType::Bytes;
  mutable std::optional<std::vector<std::uint8_t>> bytes_;
  mutable std::optional<std::string> text_;
};

class ICloudBehaviour {
 public:
  virtual ~ICloudBehaviour() = default;
  virtual void Inject(ServicesManager& servicesManager) = 0;
  virtual async::Task<bool> Initialize() = 0;
  virtual async::Task<Callback<std::vector<CloudSave>>> Fetch() = 0;
  virtual async::Task<Callback<CloudResult>> Load(const CloudSave& cloudSave) = 0;
  virtual async::Task<Callback<CloudSave>> Save(const std::string& name, const CloudResult& result, bool force) = 0;
  virtual async::Task<Callback<>> Delete(const CloudSave& cloudSave) = 0;
  virtual void Disconnect() = 0;
  virtual void LockSave(const CloudSave& cloudSave) = 0;
  virtual void UnlockSave(const CloudSave& cloudSave) = 0;
};

class CloudService final : public AbstractService {
 public:
  CAIRN_TYPE(CloudService, "Services.Play.CloudService", types::Base<AbstractService>);

  CloudService() = default;
  explicit CloudService(std::shared_ptr<ICloudBehaviour> cloudBehaviour) : behaviour(std::move(cloudBehaviour)) {}

  std::shared_ptr<ICloudBehaviour> behaviour;

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  // On success the list holds exactly the saves found; on failure it is left as it was. The
  // list must outlive the task.
  async::Task<Callback<>> Fetch(std::vector<CloudSave>& cloudSaves);
  async::Task<Callback<CloudResult>> Load(const CloudSave& cloudSave);
  // force lets the player be asked to sign in first.
  async::Task<Callback<CloudSave>> Save(const std::string& name, const CloudResult& result, bool force);
  async::Task<Callback<>> Delete(const CloudSave& cloudSave);
  void Disconnect();
  void LockSave(const CloudSave& cloudSave);
  void UnlockSave(const CloudSave& cloudSave);

  // The same, each handing its outcome to the function when one is given. A failure of the
  // behaviour itself reaches the main loop's unobserved-failure handler, and the function is
  // not called.
  void FetchSaves(std::vector<CloudSave>& cloudSaves, std::function<void(Callback<bool>)> callback);
  void LoadData(const CloudSave& cloudSave, std::function<void(Callback<CloudResult>)> callback);
  void SaveData(const std::string& name, const CloudResult& result, bool force,
                std::function<void(Callback<CloudSave>)> callback);
  void DeleteSave(const CloudSave& cloudSave, std::function<void(Callback<>)> callback);

 private:
  ICloudBehaviour& Behaviour() const;
  engine::World* world_ = nullptr;
};

}  // namespace cairn
