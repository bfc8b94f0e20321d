#pragma once
// The asynchronous runtime: one for the whole program, deterministic under test.
//
// Pieces (each header says more):
//   Executor, SwitchTo        executor.h           where work and resumed coroutines run
//   MainLoop                  main_loop.h          the main thread's queue, drained once per frame,
//                                                  with its frame counter, frame waits and delays
//   WorkerPool                worker_pool.h        background threads
//   Task<T>, TaskCompletionSource<T>, RunOn
//                             task.h               coroutines and their outcomes
//   WhenAll, WhenAny          combinators.h        waiting for all, or racing
//   CancellationTokenSource, CancellationToken
//                             cancellation.h       plain, linked and timed cancellation
//   TimerQueue, Duration      timer_queue.h        delays measured on an engine clock
//                                                  (engine/time/clock.h: SystemClock, FakeClock)
//   ThreadSynchronizer, MainThreadSynchronizer
//                             thread_synchronizer.h   Send and Post to the main thread
//   ConcurrentQueue           concurrent_queue.h
//
// How the frame loop uses it: the engine makes one MainLoop on the main thread over the clock
// its delays count on, and calls, once per frame, at the main-thread posts phase,
//
//   loop.RunFrame();        // frame count + 1, frame waits and due delays resumed, posts run
//
// which the engine's FrameLoop (engine/loop/frame_loop.h) does, timing its frames on the same
// clock. A component routine is a coroutine returning Task<void>; besides the waits of its
// behaviour (engine/scene/component.h), which resume at fixed points of the engine's frame, it
// may await loop.NextFrame(), loop.Frames(n), loop.Delay(d) or any task, and stops when the
// CancellationToken it was given is canceled (its next wait raises OperationCanceledError). Nothing in the runtime has a thread of its own
// except the worker pool: time passes only when the clock says so, and a frame only when
// RunFrame runs, so a test drives everything with a FakeClock and RunFrame calls.
//
// Rules that hold throughout:
//   - A coroutine resumes on the executor it suspended on: main-thread code stays on the main
//     thread, pool code on the pool. Use co_await SwitchTo(executor) to move.
//   - Nothing blocks but MainThreadSynchronizer::Send from another thread and
//     MainLoop::WaitForPosts.
//   - Destroying the main loop or a timer queue cancels what waits on it; destroying the worker
//     pool runs what is queued. Every coroutine therefore ends, and no frame is leaked.

#include "engine/async/cancellation.h"
#include "engine/async/combinators.h"
#include "engine/async/concurrent_queue.h"
#include "engine/async/executor.h"
#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/async/timer_queue.h"
#include "engine/async/worker_pool.h"
#include "engine/time/clock.h"
