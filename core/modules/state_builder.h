#pragma once
// State builders make the state of a new game, one builder per state type; and the two ways a
// single state becomes bytes. The two byte forms are not interchangeable:
//   - a builder's Serialize/Deserialize use the polymorphic form, the state's type hash ahead
//     of the state, so they read and write a state of any type;
//   - StateSerializer<T> uses the state's own form without the type hash.

#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "core/di/inject.h"
#include "core/modules/module_state.h"
#include "core/modules/serializer_base.h"

namespace cairn {

class IDefinitions;

// A state in the polymorphic form (type hash, then the state) and back; kept out of line so
// that only the core's own sources instantiate those formats.
Bytes SerializePolymorphicState(const SerializerBase& serializer, const ModuleStatePtr& state);
ModuleStatePtr DeserializePolymorphicState(const SerializerBase& serializer, std::span<const std::byte> data);

class IStateSerializeWrapper {
 public:
  virtual ~IStateSerializeWrapper() = default;
  virtual const StateTypeEntry& StateType() const = 0;
  virtual ModuleStatePtr Deserialize(std::span<const std::byte> data, const SerializerBase& serializer) = 0;
  virtual Bytes Serialize(const ModuleStatePtr& state, const SerializerBase& serializer) = 0;
};

class IStateBuilder : public virtual IStateSerializeWrapper {
 public:
  virtual ModuleStatePtr MakeDefaultState() = 0;
};

// The base of each module's builder, which writes GetDefaultState(). Builders are container
// singletons with constructor injection (CairnInject), so a builder may take the definitions,
// the logic clock, loggers or lazy module dependencies.
template <class TState>
class StateBuilder : public IStateBuilder {
 public:
  using BuiltState = TState;

  ModuleStatePtr MakeDefaultState() final { return GetDefaultState(); }
  const StateTypeEntry& StateType() const final { return StateTypeEntryOf<TState>(); }
  ModuleStatePtr Deserialize(std::span<const std::byte> data, const SerializerBase& serializer) final {
    return DeserializePolymorphicState(serializer, data);
  }
  Bytes Serialize(const ModuleStatePtr& state, const SerializerBase& serializer) final {
    return SerializePolymorphicState(serializer, state);
  }

 protected:
  StateBuilder() = default;
  virtual std::shared_ptr<TState> GetDefaultState() = 0;
};

// The base of a builder that reads the definitions, as most do:
//
//   class MoneyModuleStateBuilder final : public DefinitionsStateBuilder<MoneyModuleState> {
//    public:
//     using DefinitionsStateBuilder::DefinitionsStateBuilder;
//    protected:
//     std::shared_ptr<MoneyModuleState> GetDefaultState() override;  // reads GetDefinitions()
//   };
template <class TState>
class DefinitionsStateBuilder : public StateBuilder<TState> {
 public:
  using CairnInject = di::Inject<const IDefinitions&>;
  explicit DefinitionsStateBuilder(const IDefinitions& definitions) : definitions_(&definitions) {}

 protected:
  const IDefinitions& GetDefinitions() const { return *definitions_; }

 private:
  const IDefinitions* definitions_;
};

// The builder of a state that a new game starts with as it is default-constructed (empty lists,
// zero counts): the builder every module gets that names none of its own.
template <class TState>
class DefaultStateBuilder final : public StateBuilder<TState> {
 protected:
  std::shared_ptr<TState> GetDefaultState() override { return std::make_shared<TState>(); }
};

class IStateSerializer {
 public:
  virtual ~IStateSerializer() = default;
  virtual ModuleStatePtr Deserialize(std::span<const std::byte> data) = 0;
  virtual Bytes Serialize(const IModuleState& obj) = 0;
};

template <class T>
class StateSerializer final : public IStateSerializer {
 public:
  explicit StateSerializer(std::shared_ptr<const SerializerBase> s) : _s(std::move(s)) {}

  ModuleStatePtr Deserialize(std::span<const std::byte> data) override {
    return std::make_shared<T>(_s->Deserialize<T>(data));
  }
  Bytes Serialize(const IModuleState& obj) override {
    const T* typed = dynamic_cast<const T*>(&obj);
    if (typed == nullptr) {
      throw std::invalid_argument("StateSerializer of " + std::string(StateTypeEntryOf<T>().FullName) +
                                  " was given a state of type " + std::string(obj.StateType().FullName));
    }
    return _s->Serialize<T>(*typed);
  }

 private:
  std::shared_ptr<const SerializerBase> _s;
};

}  // namespace cairn
