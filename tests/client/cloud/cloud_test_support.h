#pragma once
// What the cloud's tests share: a world with one device of the player, tasks awaited by running
// frames, and the log read back.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/events/in_game_event_manager.h"
#include "engine/scene/world_statics.h"
#include "tests/support/client/cloud_device.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::cloudtest {

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
inline std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class CloudTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<sdk::FakeGamesCloud> cloud = testsupport::MakeFakeCloud(wallClock);
  testsupport::CloudDevice device{world, cloud};
  ICloudSave& store = *device.store;

  template <class T>
  T Await(async::Task<T> task) {
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 100));
    return task.Result();
  }
  void Await(async::Task<void> task) {
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 100));
    task.Result();
  }

  // The log's lines holding text.
  std::vector<std::string> Logged(std::string_view text) const {
    std::vector<std::string> found;
    for (const auto& line : engine.log->Lines()) {
      if (line.Text.find(text) != std::string::npos) found.push_back(line.Text);
    }
    return found;
  }
  std::string SlotText(const std::string& slot) const {
    const auto game = cloud->Find(device.platform->Player().Id, slot);
    return game ? Text(game->Data) : std::string("<none>");
  }
  void PutSlot(const std::string& slot, std::string_view text) {
    cloud->Store(device.platform->Player().Id, slot, {}, Bytes(text));
  }
};

// With the event bridge and the save file of the data folder.
class CloudWatchersTest : public CloudTest {
 protected:
  std::shared_ptr<InGameEventManager> events = std::make_shared<InGameEventManager>(world.MainThread(), world.LogPtr());
  std::filesystem::path savePath = app.PersistentDataPath() / "save.bin";

  // Writes the save with a time stamp later than any before it.
  void WriteSave(const std::string& text) {
    std::ofstream(savePath, std::ios::binary | std::ios::trunc) << text;
    stamp_ += std::chrono::seconds(1);
    std::filesystem::last_write_time(savePath, stamp_);
  }
  void Reconciled() { world.Statics().Get<CloudSaveReconciliation>().SlotRead = true; }
  size_t Commits() const { return device.platform->CallCount("CommitUpdate"); }

 private:
  std::filesystem::file_time_type stamp_ = std::filesystem::file_time_type::clock::now();
};

}  // namespace cairn::cloudtest
