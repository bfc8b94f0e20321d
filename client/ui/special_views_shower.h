#pragma once
// The windows shown once when play begins in an app run (the first load of the global map or the
// home location), one after another, each only when it has something to show and each waited for
// until it closes: the daily reward, the premium rewards, the items newly added to the mail, the
// first-purchase reward and the death trade invitation. Then SessionStartEvent is pushed once.
//
//   SpecialViewsShower::ShowOnSessionStart(world);        // the scene loader, after such a load
//   if (SpecialViewsShower::Of(world).IsShowProcess()) ...  // prompts wait while it runs
//
// The two flags are the world's: IsShowProcess while the series runs, AlreadyShown once it has
// started in this run (never cleared). The series runs on a temporary object
// "SessionStartWindowsShower". The windows belong to other parts of the client: the daily reward,
// the new-content and the first-purchase windows are asked for by key, the premium rewards through
// the premium controller (or a step plugged in instead), the invitation through its pop-up's own
// show.

#include <functional>
#include <string>

#include "client/ui/ui_window.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"

namespace cairn {

namespace engine {
class World;
}  // namespace engine

class SpecialViewsShower {
 public:
  static SpecialViewsShower& Of(engine::World& world);

  bool IsShowProcess() const { return ShowProcess; }

  // Creates the temporary object that runs the series, unless it already started in this run.
  static void ShowOnSessionStart(engine::World& world);
  // The death trade invitation's step alone; the scene loader also runs it after later loads.
  static bool ShowDeathInvitationWindowIfCan(engine::World& world);
  // The daily reward window, when a reward can be taken and the tutorial is not running.
  static bool ShowDailyRewardIfCan(engine::World& world);
  static bool TryShowGetItemsToMail(engine::World& world);
  static bool TryShowFirstPurchaseRewardView(engine::World& world);

  bool ShowProcess = false;
  bool AlreadyShown = false;
  // In place of the premium controller's step: shows a rewards pop-up when rewards wait and gives
  // that window's type to wait on; none when it showed nothing.
  std::function<ui::WindowType()> TryShowPremiumRewards;
};

// The component of the temporary object: its start runs the series.
class SessionStartWindowsShower final : public engine::Behaviour {
 public:
  SessionStartWindowsShower() = default;
  SessionStartWindowsShower(const SessionStartWindowsShower& original) : engine::Behaviour(original) {}

 protected:
  void Start() override;
  // A series cut short (its object goes with a scene change) no longer runs: the prompts that
  // wait while it does may come again.
  void OnDestroy() override;

 private:
  async::Task<void> Series(async::CancellationToken stop);
  async::Task<void> WaitWhileActive(ui::WindowType type, async::CancellationToken stop);
  bool running_ = false;  // this object's series set ShowProcess and has not ended
};

}  // namespace cairn
