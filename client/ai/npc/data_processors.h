#pragma once
// The processor classes the factory makes, one per record class of its table. Each class here
// holds its record and nothing more; what it does for its state is added with its own code
// (CircleAreaIndicator and PlaneAreaIndicator with the area indicators).

#include "client/ai/npc/area_indicators.h"
#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/state_data.h"

namespace cairn {

#define CAIRN_DATA_PROCESSOR(Processor, Record)          \
  class Processor : public BaseDataProcessor<Record> {   \
   public:                                               \
    void Reset() override {}                             \
  }

CAIRN_DATA_PROCESSOR(CastDataProcessor, CastData);
CAIRN_DATA_PROCESSOR(MultipleCastDataProcessor, MultipleCastData);
CAIRN_DATA_PROCESSOR(TriggersActionDataProcessor, ActionData);
CAIRN_DATA_PROCESSOR(FlagActionDataProcessor, FlagData);
CAIRN_DATA_PROCESSOR(ExtendedTriggersActionDataProcessor, ExtendedTriggerActionData);
CAIRN_DATA_PROCESSOR(TimedActionDataProcessor, TimedTriggerActionData);
CAIRN_DATA_PROCESSOR(MoveDataProcessor, MoveData);
CAIRN_DATA_PROCESSOR(AttackModifyDataProcessor, PhysAttackModifyData);
CAIRN_DATA_PROCESSOR(PlayerBuffsDataProcessor, BuffsData);
CAIRN_DATA_PROCESSOR(SelfBuffsDataProcessor, SelfBuffsData);
CAIRN_DATA_PROCESSOR(EffectDataProcessor, EffectExtendedData);
CAIRN_DATA_PROCESSOR(MobEffectsProcessor, EnterEffectsData);
CAIRN_DATA_PROCESSOR(LocationPatrolProcessor, PatrolData);

#undef CAIRN_DATA_PROCESSOR

}  // namespace cairn
