#pragma once
// A test world with a services manager over entries the test lists (ready-made services through
// ServiceEntry), its scripted web transport, and a runner for the services' tasks.
//
//   class MyTest : public cairn::test::ServicesTest {};
//   TEST_F(MyTest, X) {
//     auto internet = Add<InternetService>(std::make_shared<InternetService>());
//     Load();
//     const auto probe = internet->Initialize();
//     web.Respond(200, "ok");
//     EXPECT_TRUE(Finish(probe));
//   }

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/web/web_request.h"
#include "framework/services/services_manager.h"
#include "services/services_types.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::test {

class ServicesTest : public ::testing::Test {
 protected:
  explicit ServicesTest(const std::function<void(engine::ApplicationSettings&)>& adjust = {}) : engine(adjust) {}
  void TearDown() override {
    manager.reset();
    world.DestroyAllObjects();
  }

  template <class T>
  std::shared_ptr<T> Add(std::shared_ptr<T> service, std::vector<std::shared_ptr<IServiceSettings<>>> settings = {}) {
    entries.push_back(ServiceEntry(service, std::move(settings)));
    return service;
  }
  void Load() {
    manager = std::make_unique<ServicesManager>(world, engine.mainLoop,
                                                std::make_shared<ServiceSettingsCollection>(entries));
    manager->LoadServices();
  }

  // Runs frames until the task has finished (at most frameLimit), then hands out its result.
  template <class T>
  T Finish(const async::Task<T>& task, int frameLimit = 600) {
    engine.driver.RunUntil([&] { return task.IsCompleted(); }, frameLimit);
    return task.Result();
  }
  void Frames(int count) { engine.driver.StepFrames(count); }

  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  engine::ScriptedWebTransport& web = *engine.web;
  std::vector<ServiceSettings> entries;
  std::unique_ptr<ServicesManager> manager;
};

}  // namespace cairn::test
