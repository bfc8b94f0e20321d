#pragma once
// How a composed NPC state turns its config's data records into behaviour: each record class
// has one processor class (the factory's table, by the record's exact class), and each composed
// state keeps the processors made for its config's records in a provider, asked by slot
// interface. A record without a processor, or whose processor is not valid, adds nothing.

#include <cstddef>
#include <memory>
#include <typeindex>
#include <vector>

#include "client/ai/npc/state_config_capabilities.h"

namespace cairn {

class IProcessor {
 public:
  virtual ~IProcessor() = default;
  virtual bool IsValid() const = 0;
  // Back to idle; the composed states call it whenever they are left.
  virtual void Reset() = 0;
  virtual void Setup(const std::shared_ptr<const IStateData>& data) = 0;
};

// A processor of records of TData's class or of a class derived from it.
template <class TData>
class BaseDataProcessor : public IProcessor {
 public:
  bool IsValid() const override { return _data != nullptr; }
  // Keeps data when it is a TData, else keeps nothing.
  void Setup(const std::shared_ptr<const IStateData>& data) override {
    _data = std::dynamic_pointer_cast<const TData>(data);
  }

 protected:
  std::shared_ptr<const TData> _data;
};

class DataProcessorFactory {
 public:
  // A new processor of the class the table gives for exactly this record class; none without
  // a row.
  static std::unique_ptr<IProcessor> CreateProcessor(std::type_index dataType);
  // The processor for this record, set up with it; none without a row.
  static std::unique_ptr<IProcessor> GetProcessor(const std::shared_ptr<const IStateData>& data);
};

class ConfigProcessorsProvider {
 public:
  // Forgets what it held and makes a processor for each record of the config, in its order.
  void Init(const IComplexDataStateConfig& config);

  // The processor of the first record (in the config's order) that is a T; none when none is.
  template <class T>
  IProcessor* GetDataProcessor() const {
    for (const Entry& entry : _processors) {
      if (dynamic_cast<const T*>(entry.Record.get()) != nullptr) return entry.Processor.get();
    }
    return nullptr;
  }

  void ResetAll();
  std::size_t Count() const { return _processors.size(); }

 private:
  struct Entry {
    std::type_index RecordClass;
    std::shared_ptr<const IStateData> Record;
    std::unique_ptr<IProcessor> Processor;
  };
  std::vector<Entry> _processors;
};

}  // namespace cairn
