/*
 * Turns data records into processors through a table keyed by the record's runtime class.
 * ConfigProcessorsProvider::Init walks a config's records, has the factory make and set up a
 * processor for each, and keeps the usable ones next to their records, which GetDataProcessor
 * later searches by interface.
 */
#include "client/ai/npc/data_processor.h"

#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "client/ai/npc/data_processors.h"
#include "client/ai/npc/state_data.h"

namespace cairn {
namespace {

using Maker = std::unique_ptr<IProcessor> (*)();

// Returns the base pointer so that every processor class fits the one Maker signature the table
// stores.
template <class Processor>
std::unique_ptr<IProcessor> Make() {
  return std::make_unique<Processor>();
}

template <class Record, class Processor>
std::pair<const std::type_index, Maker> Row() {
  return {std::type_index(typeid(Record)), &Make<Processor>};
}

// Exact classes: a derived record class has a row of its own.
const std::unordered_map<std::type_index, Maker>& Table() {
  // Built on the first call and shared by all providers. A new record class needs a row here, or
  // its records are silently left out.
  static const std::unordered_map<std::type_index, Maker> table = {
      Row<CastData, CastDataProcessor>(),
      Row<MultipleCastData, MultipleCastDataProcessor>(),
      Row<CastCircleAreaConfig, CircleAreaIndicator>(),
      Row<CastPlaneAreaConfig, PlaneAreaIndicator>(),
      Row<ActionData, TriggersActionDataProcessor>(),
      Row<FlagData, FlagActionDataProcessor>(),
      Row<ExtendedTriggerActionData, ExtendedTriggersActionDataProcessor>(),
      Row<TimedTriggerActionData, TimedActionDataProcessor>(),
      Row<MoveData, MoveDataProcessor>(),
      Row<PhysAttackModifyData, AttackModifyDataProcessor>(),
      Row<BuffsData, PlayerBuffsDataProcessor>(),
      Row<SelfBuffsData, SelfBuffsDataProcessor>(),
      Row<EffectExtendedData, EffectDataProcessor>(),
      Row<EnterEffectsData, MobEffectsProcessor>(),
      Row<PatrolData, LocationPatrolProcessor>(),
  };
  return table;
}

}  // namespace

// The processor comes back without a record; GetProcessor is what hands it one.
std::unique_ptr<IProcessor> DataProcessorFactory::CreateProcessor(std::type_index dataType) {
  const auto row = Table().find(dataType);
  return row == Table().end() ? nullptr : row->second();
}

std::unique_ptr<IProcessor> DataProcessorFactory::GetProcessor(const std::shared_ptr<const IStateData>& data) {
  // Must come before typeid(*data), which throws std::bad_typeid on a null pointer.
  if (!data) return nullptr;
  std::unique_ptr<IProcessor> processor = CreateProcessor(std::type_index(typeid(*data)));
  if (processor) processor->Setup(data);
  return processor;
}

void ConfigProcessorsProvider::Init(const IComplexDataStateConfig& config) {
  // A repeated Init destroys the earlier processors, so pointers got from GetDataProcessor before
  // it no longer hold.
  _processors.clear();
  for (const std::shared_ptr<const IStateData>& record : config.AllData()) {
    std::unique_ptr<IProcessor> processor = DataProcessorFactory::GetProcessor(record);
    // Null records end here too, since GetProcessor gives nothing for them; the typeid below
    // therefore has a record to read.
    if (!processor || !processor->IsValid()) continue;
    const std::type_index recordClass(typeid(*record));
    bool known = false;
    // The first record of a class wins. Two CastData followed by one MoveData leave two entries:
    // the second CastData's processor is made, then dropped at the end of its turn.
    for (const Entry& entry : _processors) known = known || entry.RecordClass == recordClass;
    // One record per class: each class fills one slot interface and each slot has its own.
    if (!known) _processors.push_back({recordClass, record, std::move(processor)});
  }
}

void ConfigProcessorsProvider::ResetAll() {
  for (Entry& entry : _processors) entry.Processor->Reset();
}

}  // namespace cairn
