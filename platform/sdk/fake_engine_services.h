#pragma once
// The engine services' fake: it answers a start as the test scripted it (started or not, or
// breaking with a text, after a latency), is busy starting meanwhile, and reports a start no
// script answers. Every call is logged.

#include <optional>
#include <string>

#include "platform/sdk/engine_services.h"
#include "platform/sdk/fake_service_sdks.h"

namespace cairn::sdk {

class FakeEngineServices final : public IEngineServices, public SdkCallLog {
 public:
  struct Answer {
    bool Started = true;           // the core ends Initialized, else Uninitialized again
    std::optional<std::string> Breaks;  // the start breaks with this text
    Latency After = Latency::AtOnce();
  };
  FakeEngineServices(AnswerScheduler& answers, UnscriptedCall unscripted)
      : answers_(answers), unscripted_(std::move(unscripted)) {}

  EngineServicesState State() override { return state_; }
  void Initialize(std::function<void()> done, std::function<void(std::string)> failed) override;

  void Script(Answer answer) { answer_ = std::move(answer); }
  void SetState(EngineServicesState state) { state_ = state; }

 private:
  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  std::optional<Answer> answer_;
  EngineServicesState state_ = EngineServicesState::Uninitialized;
};

}  // namespace cairn::sdk
