#pragma once
// The processor the factory makes for a record, as its own class (none for another class).

#include <memory>
#include <utility>

#include "client/ai/npc/data_processor.h"

namespace cairn::npctest {

template <class P>
std::unique_ptr<P> MadeProcessor(std::shared_ptr<const IStateData> record) {
  std::unique_ptr<IProcessor> made = DataProcessorFactory::GetProcessor(std::move(record));
  auto* typed = dynamic_cast<P*>(made.get());
  if (typed == nullptr) return nullptr;
  made.release();
  return std::unique_ptr<P>(typed);
}

}  // namespace cairn::npctest
