#pragma once
// The common base of the buff containers. The player's buffs are the module's saved state and
// every interface operation works on it with container id 1; each bot (ids 2, 3, ...) gets a
// state of its own, in memory only, reached through a wrapper that looks like a container. Every
// operation goes to one protected operation that takes the state and the container id.
//
// The bot table and the wrappers share each bot state: a wrapper kept after its bot was cleared
// goes on working on that state, now detached from the container, and never on freed memory.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/events/event_errors.h"
#include "core/events/event_manager.h"
#include "core/modules/shared_module.h"
#include "logic/survival/buff_defs.h"

namespace cairn {

// Drops, without events, the entries of a buff map whose id is no Def any more (a definitions
// change took the buff away, or gave the id to another kind of buff).
template <class Def, class Map>
void RemoveEntriesWithoutDefinition(Map& buffs, const IDefinitions& definitions) {
  std::vector<WithIdItemHashName> gone;
  for (const auto& entry : buffs) {
    const Def* buff = nullptr;
    if (!definitions.TryGetValue<Def>(entry.Key.Value, buff)) gone.push_back(entry.Key);
  }
  for (WithIdItemHashName id : gone) buffs.Remove(id);
}

template <class T>
class BuffsContainerWithBotSupportAbstract : public SerializableModuleBase<T>,
                                             public IBuffContainerModule,
                                             public IBuffContainerBotSupportModule {
 public:
  static constexpr int32_t PlayerContainerId = 1;

  // IBuffContainerModule: the player's state, container id 1.
  bool CanHandle(const Buff& buff) const override { return CanHandleProtected(buff); }
  std::vector<ActiveBuff> ActiveBuffs() const override { return ActiveBuffsOf(*player_); }
  void Handle(const Buff& buff, AbsPctModificator durationModifier) override {
    HandleProtected(buff, player_, PlayerContainerId, durationModifier);
  }
  bool Remove(const Buff& buff) override { return RemoveProtected(buff, player_, PlayerContainerId); }
  bool IsCrowdingOut(WithIdItemHashName buffId) override { return IsCrowdingOutIn(buffId, *player_, PlayerContainerId); }
  bool NeedTick() const override { return NeedTickProtected(*player_, PlayerContainerId); }
  void Tick() override { TickProtected(player_, PlayerContainerId); }
  void RemoveUnExist() override { player_->RemoveUnExist(*definitions_); }

  // IBuffContainerBotSupportModule.
  std::shared_ptr<IBuffContainerModule> CreateWrapperForContainer(int32_t containerId) override {
    auto state = CreateForBot(containerId);
    _botContainers.Add(containerId, state);  // an id already present throws
    return std::make_shared<BotBuffHandlerWrapper>(this, containerId, std::move(state));
  }
  void ClearAllBotContainers() override { _botContainers.Clear(); }
  void ClearBotContainer(int32_t containerId) override { _botContainers.Remove(containerId); }

  // The bots with a state, for tests and the debug views.
  int32_t BotContainerCount() const { return _botContainers.Count(); }

 protected:
  BuffsContainerWithBotSupportAbstract(std::shared_ptr<T> state, const IDefinitions& definitions, EventManager& events)
      : SerializableModuleBase<T>(state), definitions_(&definitions), eventManager_(&events), player_(std::move(state)) {}

  virtual bool CanHandleProtected(const Buff& buff) const = 0;
  virtual void HandleProtected(const Buff& buff, const std::shared_ptr<T>& state, int32_t containerId,
                               AbsPctModificator durationModifier) = 0;
  virtual bool RemoveProtected(const Buff& buff, const std::shared_ptr<T>& state, int32_t containerId) = 0;
  virtual bool NeedTickProtected(const T& state, int32_t containerId) const = 0;
  virtual void TickProtected(const std::shared_ptr<T>& state, int32_t containerId) = 0;
  virtual std::shared_ptr<T> CreateForBot(int32_t containerId) = 0;

  const IDefinitions& Definitions() const { return *definitions_; }
  EventManager& Events() const { return *eventManager_; }

  // The buff definition of a stored id; an id that is no buff fails.
  const Buff& BuffOf(WithIdItemHashName id) const {
    const Buff* buff = definitions_->Get<Buff>(id.Value);
    if (buff == nullptr) throw DefinitionNotFoundError("no buff definition has the id hash " + id.ToString());
    return *buff;
  }

 private:
  class BotBuffHandlerWrapper final : public IBuffContainerModule {
   public:
    BotBuffHandlerWrapper(BuffsContainerWithBotSupportAbstract* source, int32_t containerId, std::shared_ptr<T> state)
        : _source(source), _container(std::move(state)), _containerId(containerId) {}

    bool CanHandle(const Buff& buff) const override { return _source->CanHandleProtected(buff); }
    std::vector<ActiveBuff> ActiveBuffs() const override { return _source->ActiveBuffsOf(*_container); }
    void Handle(const Buff& buff, AbsPctModificator durationModifier) override {
      _source->HandleProtected(buff, _container, _containerId, durationModifier);
    }
    bool Remove(const Buff& buff) override { return _source->RemoveProtected(buff, _container, _containerId); }
    bool IsCrowdingOut(WithIdItemHashName buffId) override {
      return _source->IsCrowdingOutIn(buffId, *_container, _containerId);
    }
    bool NeedTick() const override { return _source->NeedTickProtected(*_container, _containerId); }
    void Tick() override { _source->TickProtected(_container, _containerId); }
    void RemoveUnExist() override { throw NotImplementedError("a bot's buffs are never checked against the definitions"); }

   private:
    BuffsContainerWithBotSupportAbstract* _source;
    std::shared_ptr<T> _container;
    int32_t _containerId;
  };

  std::vector<ActiveBuff> ActiveBuffsOf(const T& state) const {
    std::vector<ActiveBuff> out;
    for (const BuffNameAndCount& entry : state.BuffNamesAndCount()) out.push_back({&BuffOf(entry.Id), entry.Count, entry.Value});
    return out;
  }

  bool IsCrowdingOutIn(WithIdItemHashName buffId, const T& state, int32_t containerId) {
    for (const ActiveBuff& active : ActiveBuffsOf(state)) {
      for (const std::string& id : active.Buff->CrowdingOut) {
        if (WithIdItemHashName(id) == buffId) {
          eventManager_->PushEvent(BuffCanNotAddEvent{buffId, containerId});
          return true;
        }
      }
    }
    return false;
  }

  const IDefinitions* definitions_;
  EventManager* eventManager_;
  std::shared_ptr<T> player_;  // the module's own state
  Dictionary<int32_t, std::shared_ptr<T>> _botContainers;
};

}  // namespace cairn
