#pragma once
// The waits of component routines, kept by their world and finished by the frame loop at the
// points of the frame where each kind resumes (frame_loop.h): after each physics step, after
// the updates, at the end of the frame. A wait is a task on the one asynchronous runtime
// (engine/async): finishing it on the main thread resumes the routine that awaits it there and
// then, before the next wait is looked at.
//
// Every wait belongs to a behaviour's routines and is canceled with them; a canceled wait
// raises OperationCanceledError in its routine, which ends the routine.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"

namespace cairn::engine {

enum class ResumePoint { PhysicsStep, AfterUpdate, EndOfFrame };
inline constexpr int kResumePointCount = 3;

class RoutineWaits {
 public:
  RoutineWaits() = default;
  RoutineWaits(const RoutineWaits&) = delete;
  RoutineWaits& operator=(const RoutineWaits&) = delete;
  ~RoutineWaits() { CancelAll(); }

  // A wait that ends at the first resume of `point` at which `done` holds (a `done` that throws
  // fails the wait with its exception), or is canceled with either token.
  async::Task<void> Add(ResumePoint point, std::function<bool()> done, const async::CancellationToken& token,
                        const async::CancellationToken& also = {});

  // Finishes, in the order they were made, the waits of `point` that are done; waits made while
  // this runs wait for the next resume.
  void Resume(ResumePoint point);

  // Cancels every wait still pending.
  void CancelAll();
  std::size_t Pending() const;

 private:
  struct Wait {
    std::function<bool()> Done;
    async::TaskCompletionSource<void> Signal;
    async::CancellationRegistration Registration;
    async::CancellationRegistration AlsoRegistration;
    void Dispose() {
      Registration.Dispose();
      AlsoRegistration.Dispose();
    }
  };
  std::vector<std::unique_ptr<Wait>> waits_[kResumePointCount];
};

}  // namespace cairn::engine
