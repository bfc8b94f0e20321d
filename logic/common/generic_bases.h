#pragma once
// Small generic bases that families of classes build on.
//
// Controllers by record class: a module keeps one controller per concrete record class and
// finds the controller of a record by the record's exact class (ControllersByType). Two
// controllers of one class cannot be listed together.

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace cairn {

// The class a controller serves, fixed when the controller is made.
template <class Interface, class T>
class ContainerTypedController : public Interface {
 public:
  std::type_index ContainerType() const final { return containerType_; }

 private:
  std::type_index containerType_ = typeid(T);
};

// A table from ContainerType to controller, made from every controller a module is given.
template <class Controller>
class ControllersByType {
 public:
  ControllersByType() = default;
  explicit ControllersByType(const std::vector<Controller*>& controllers) {
    for (Controller* controller : controllers) {
      if (!byType_.emplace(controller->ContainerType(), controller).second)
        throw std::logic_error(std::string("two controllers serve ") + controller->ContainerType().name());
    }
  }
  // The controller of the record's exact class; null when none serves it.
  template <class Record>
  Controller* For(const Record& record) const {
    return Find(typeid(record));
  }
  Controller* Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
  }
  size_t Size() const { return byType_.size(); }

 private:
  std::unordered_map<std::type_index, Controller*> byType_;
};

// One controller per kind of build container.
class IBuildContainerController {
 public:
  virtual ~IBuildContainerController() = default;
  virtual std::type_index ContainerType() const = 0;
};

template <class T>
class BuildContainerController : public ContainerTypedController<IBuildContainerController, T> {
 public:
  virtual bool CanRemove(T& container) = 0;
  virtual void Remove(T& container) = 0;
  virtual bool CanMove(T& container) = 0;
  virtual bool CanUpgrade(T& container) = 0;
  virtual void Upgrade(T& container) = 0;
};

// Where candidate triggers come from: null when the source has none for the type (and id).
template <class TTrigger, class TTriggerType>
class ITriggersSource {
 public:
  virtual ~ITriggersSource() = default;
  virtual const std::vector<TTrigger>* GetTriggers(TTriggerType type, const std::string& itemId) const = 0;
  virtual const std::vector<TTrigger>* GetTriggers(TTriggerType type) const = 0;
};

template <class TTrigger, class TTriggerType>
class ITriggerFinder {
 public:
  virtual ~ITriggerFinder() = default;
  // The trigger matching the event; null when none does.
  virtual const TTrigger* Find(TTriggerType type, const std::string& itemId) const = 0;
};

template <class TTrigger, class TTriggerType>
class BaseTriggerFinder : public ITriggerFinder<TTrigger, TTriggerType> {
 public:
  explicit BaseTriggerFinder(const ITriggersSource<TTrigger, TTriggerType>& triggersSource)
      : _triggersSource(&triggersSource) {}

 protected:
  const ITriggersSource<TTrigger, TTriggerType>* _triggersSource;
};

}  // namespace cairn
