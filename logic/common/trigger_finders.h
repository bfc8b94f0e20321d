#pragma once
// Trigger finders over the generic trigger sources (logic/common/generic_bases.h): given an
// event kind and an item id, the configured trigger that applies now. The count finders compare
// the count so far for equality: a trigger for count 3 fires at 3, not after.
//
//   ByIdCountTriggerFinder<const DailyRewardTrigger*, DailyRewardTriggerType> finder(triggers, counts);
//   if (const auto* found = finder.Find(type, itemId)) Show(**found);
//
// Records may be listed by value or by pointer.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "logic/common/generic_bases.h"

namespace cairn {

// What the finders share on top of the base: the first record of a list, or the first set for
// a count.
template <class TTrigger, class TTriggerType>
class TriggerFinderBase : public BaseTriggerFinder<TTrigger, TTriggerType> {
 public:
  using BaseTriggerFinder<TTrigger, TTriggerType>::BaseTriggerFinder;

 protected:
  using Triggers = std::vector<TTrigger>;

  static const TTrigger* First(const Triggers* triggers) {
    return triggers == nullptr || triggers->empty() ? nullptr : &triggers->front();
  }
  static const TTrigger* FirstAtCount(const Triggers* triggers, int32_t count) {
    if (triggers == nullptr) return nullptr;
    for (const TTrigger& trigger : *triggers) {
      if (CountOf(trigger) == count) return &trigger;
    }
    return nullptr;
  }

 private:
  static int32_t CountOf(const TTrigger& trigger) {
    if constexpr (std::is_pointer_v<TTrigger>) {
      return trigger->GetCount();
    } else {
      return trigger.GetCount();
    }
  }
};

// How often the counted thing has happened so far, for the triggers of a type (and item).
template <class TTriggerType>
class ICountSource {
 public:
  virtual ~ICountSource() = default;
  virtual int32_t GetCount(TTriggerType triggerType, const std::string& itemId) const = 0;
};

// A trigger record that fires at one count.
class ICountable {
 public:
  virtual ~ICountable() = default;
  virtual int32_t GetCount() const = 0;
};

// The first trigger of the type and item.
template <class TTrigger, class TTriggerType>
class ByIdTriggerFinder final : public TriggerFinderBase<TTrigger, TTriggerType> {
 public:
  using TriggerFinderBase<TTrigger, TTriggerType>::TriggerFinderBase;
  const TTrigger* Find(TTriggerType type, const std::string& itemId) const override {
    return this->First(this->_triggersSource->GetTriggers(type, itemId));
  }
};

// The first trigger of the type, whatever the item.
template <class TTrigger, class TTriggerType>
class ByTypeTriggerFinder final : public TriggerFinderBase<TTrigger, TTriggerType> {
 public:
  using TriggerFinderBase<TTrigger, TTriggerType>::TriggerFinderBase;
  const TTrigger* Find(TTriggerType type, const std::string& /*itemId*/) const override {
    return this->First(this->_triggersSource->GetTriggers(type));
  }
};

// The first trigger of the type and item set for the count of that type and item.
template <class TTrigger, class TTriggerType>
class ByIdCountTriggerFinder final : public TriggerFinderBase<TTrigger, TTriggerType> {
 public:
  ByIdCountTriggerFinder(const ITriggersSource<TTrigger, TTriggerType>& triggersSource,
                         const ICountSource<TTriggerType>& countSource)
      : TriggerFinderBase<TTrigger, TTriggerType>(triggersSource), _countSource(&countSource) {}
  const TTrigger* Find(TTriggerType type, const std::string& itemId) const override {
    const int32_t count = _countSource->GetCount(type, itemId);
    return this->FirstAtCount(this->_triggersSource->GetTriggers(type, itemId), count);
  }

 private:
  const ICountSource<TTriggerType>* _countSource;
};

// The first trigger of the type set for the type's count over every item (asked with no item).
template <class TTrigger, class TTriggerType>
class ByTypeCountTriggerFinder final : public TriggerFinderBase<TTrigger, TTriggerType> {
 public:
  ByTypeCountTriggerFinder(const ITriggersSource<TTrigger, TTriggerType>& triggersSource,
                           const ICountSource<TTriggerType>& countSource)
      : TriggerFinderBase<TTrigger, TTriggerType>(triggersSource), _countSource(&countSource) {}
  const TTrigger* Find(TTriggerType type, const std::string& /*itemId*/) const override {
    const int32_t count = _countSource->GetCount(type, std::string());
    return this->FirstAtCount(this->_triggersSource->GetTriggers(type), count);
  }

 private:
  const ICountSource<TTriggerType>* _countSource;
};

}  // namespace cairn
