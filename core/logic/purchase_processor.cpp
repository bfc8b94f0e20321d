/*
 * Turns one bought product into a change of game state and answers whether it was applied. Control
 * passes three refusal checks, then the grant with clock and generator set from the purchase time,
 * then a clean-up shared by success and failure. An exception from the grant becomes an error log
 * and false, so the answer alone does not tell a refusal from a failed grant.
 */
#include "core/logic/purchase_processor.h"

#include <exception>

#include "core/events/event_manager.h"
#include "core/events/logic_events.h"

namespace cairn {

PurchaseProcessor::PurchaseProcessor(Logger<PurchaseProcessor> logger, SharedLogicTime& time, SharedLogicRandom& random,
                                     EventManager& eventManager, IPurchaseModule* purchaseModule,
                                     di::LazyDependency<CommandProcessor> commandProcessor)
    : _time(&time),
      _random(&random),
      _eventManager(&eventManager),
      _logger(std::move(logger)),
      _purchaseModule(purchaseModule),
      _commandProcessor(std::move(commandProcessor)) {}

bool PurchaseProcessor::ProcessPurchase(const std::string& iapId, int64_t time) {
  CommandProcessor* commands = _commandProcessor.Value();
  // Without a command processor the checks are skipped, and the scope and the crash marking below
  // do nothing.
  if (commands != nullptr) {
    // A failed core's state may be half-changed: a grant saved on top of it would make the
    // failure part of the next start.
    if (commands->IsCrashed()) {
      _logger.Error("Try to process purchase on crashed Logic");
      return false;
    }
    if (commands->IsCommandInProgress()) {
      _logger.Error("Try to process purchase while command not ended");
      return false;
    }
    if (commands->IsPurchaseInProgress()) {
      _logger.Error("Try to process purchase while other purchase not ended");
      return false;
    }
  }
  // Built only after the checks, so a refused nested purchase cannot clear the flag of the one
  // still running.
  struct PurchaseScope {
    CommandProcessor* Commands;
    explicit PurchaseScope(CommandProcessor* c) : Commands(c) {
      if (Commands != nullptr) Commands->SetPurchaseInProgress(true);
    }
    ~PurchaseScope() {
      if (Commands != nullptr) Commands->SetPurchaseInProgress(false);
    }
  } scope(commands);
  bool answer = false;
  // Set once LockTime has returned: with a null module, or when LockTime throws, there is nothing
  // to unlock.
  bool locked = false;
  try {
    if (_purchaseModule == nullptr) {
      _logger.Error("Purchase module is null");
    } else {
      _time->LockTime(time);
      locked = true;
      _random->ResetBySeed(SeedOfTime(time));
      if (_purchaseModule->Purchase(iapId)) {
        // Pushed inside the try and under the locked clock: an exception from here also marks the
        // core crashed and answers false, although the grant has returned.
        _eventManager->PushEvent(PurchaseProcessComplete{});
        answer = true;
      }
    }
  } catch (const std::exception& e) {
    _logger.Error("Fatal exception in purchasing " + ExceptionFullText(e));
    if (commands != nullptr) commands->MarkCrashed();
    answer = false;
  } catch (...) {
    _logger.Error("Fatal exception in purchasing unknown exception");
    if (commands != nullptr) commands->MarkCrashed();
    answer = false;
  }
  if (locked) _time->UnlockTime();
  return answer;
}

}  // namespace cairn
