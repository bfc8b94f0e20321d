#pragma once
// The decision of one transition: when the machine is created it takes the config it reads
// (the target's, or the source's for a reversed decision), and every frame it says whether the
// transition holds.
//
// Taking a config is strict: a config that is present but lacks the capability the decision
// reads throws InvalidCastError (the machine is then not created); an absent config gives none.
//
//   class NearDecision final : public FSMDecision<IFromPlayerConfig> {
//     bool Decide(StateControllerComponents& c, IState&, IState&) override { ... _config ... }
//   };

#include <memory>
#include <string>
#include <typeinfo>

#include "client/ai/npc/npc_state.h"

namespace cairn {

class IDecision {
 public:
  virtual ~IDecision() = default;
  // Keeps the config the decision needs; true when it has one.
  virtual bool TryInitConfig(const IStateConfig* fromConfig, const IStateConfig* toConfig) = 0;
  virtual bool Decide(StateControllerComponents& components, IState& from, IState& to) = 0;
};

// Throws InvalidCastError naming the decision and the capability it reads.
[[noreturn]] void ThrowConfigMismatch(const std::type_info& decision, const std::type_info& capability);

// The config as a T: none when absent; InvalidCastError when present and not a T.
template <class T>
const T* ConfigAs(const IDecision& decision, const IStateConfig* config) {
  if (config == nullptr) return nullptr;
  const T* as = dynamic_cast<const T*>(config);
  if (as == nullptr) ThrowConfigMismatch(typeid(decision), typeid(T));
  return as;
}

// A decision that reads no config.
class Decision : public IDecision {
 public:
  bool TryInitConfig(const IStateConfig*, const IStateConfig*) override { return true; }
};

// Reads the target's config as a T.
template <class T>
class FSMDecision : public IDecision {
 public:
  bool TryInitConfig(const IStateConfig* /*fromConfig*/, const IStateConfig* toConfig) override {
    _config = ConfigAs<T>(*this, toConfig);
    return _config != nullptr;
  }

 protected:
  const T* _config = nullptr;
};

// Reads the source's config as a T: the state being left says when to leave it.
template <class T>
class ReversedDecision : public FSMDecision<T> {
 public:
  bool TryInitConfig(const IStateConfig* fromConfig, const IStateConfig* /*toConfig*/) override {
    this->_config = ConfigAs<T>(*this, fromConfig);
    return this->_config != nullptr;
  }

 protected:
  bool _reversed = true;
};

// Reads the target's config as a T, or the source's (reversed) when the target has none.
template <class T>
class ReversibleDecision : public FSMDecision<T> {
 public:
  bool TryInitConfig(const IStateConfig* fromConfig, const IStateConfig* toConfig) override {
    this->_config = ConfigAs<T>(*this, toConfig);
    _reversed = false;
    if (this->_config == nullptr && fromConfig != nullptr) {
      if (const T* from = dynamic_cast<const T*>(fromConfig)) {
        this->_config = from;
        _reversed = true;
      }
    }
    return this->_config != nullptr;
  }
  bool Reversed() const { return _reversed; }

 protected:
  bool _reversed = false;
};

// The first record of the composed config's AllData, in order, that is a T.
template <class T>
bool TryGetData(const IComplexDataStateConfig& config, std::shared_ptr<const T>& result) {
  for (const std::shared_ptr<const IStateData>& data : config.AllData()) {
    if (auto as = std::dynamic_pointer_cast<const T>(data)) {
      result = std::move(as);
      return true;
    }
  }
  result = nullptr;
  return false;
}

// Reads a data record of class T from the target's composed config; a config that is not
// composed, or holds no T, leaves the record it had.
template <class T>
class DataDecision : public IDecision {
 public:
  bool TryInitConfig(const IStateConfig* /*fromConfig*/, const IStateConfig* toConfig) override {
    Take(toConfig);
    return _config != nullptr;
  }

 protected:
  bool Take(const IStateConfig* config) {
    const auto* composed = dynamic_cast<const IComplexDataStateConfig*>(config);
    std::shared_ptr<const T> found;
    if (composed == nullptr || !TryGetData(*composed, found)) return false;
    _config = std::move(found);
    return true;
  }

  std::shared_ptr<const T> _config;
};

// As DataDecision, from the source's composed config.
template <class T>
class ReverseSideDecision : public DataDecision<T> {
 public:
  bool TryInitConfig(const IStateConfig* fromConfig, const IStateConfig* /*toConfig*/) override {
    this->Take(fromConfig);
    return this->_config != nullptr;
  }

 protected:
  bool _reversed = true;
};

// As DataDecision from the target's composed config, else from the source's (reversed).
template <class T>
class BothSidedDecision : public DataDecision<T> {
 public:
  bool TryInitConfig(const IStateConfig* fromConfig, const IStateConfig* toConfig) override {
    _reversed = false;
    if (!this->Take(toConfig) && this->Take(fromConfig)) _reversed = true;
    return this->_config != nullptr;
  }
  bool Reversed() const { return _reversed; }

 protected:
  bool _reversed = false;
};

}  // namespace cairn
