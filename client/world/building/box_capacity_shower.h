#pragma once
// The label above a placed storage box that shows how full it is: used slots over all slots,
// on a background fitted to the text. The box's interaction makes it and keeps it up to date
// while the box is selected.
//
//   BoxCapacityShower* label = BoxCapacityShower::Create(box.GetTransform());
//   label->UpdateCapacity(freeSlots, slotCount);   // "3/8" with 5 of 8 free

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Resources;
class RichTextMesh;
class Transform;
}  // namespace engine
namespace rendering {
class TextBgSizer3D;
}

class BoxCapacityShower final : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "BoxCapacityShower";

  // An instance of the "BoxCapacityShower" template under the parent; null without one.
  static BoxCapacityShower* Create(engine::Transform& parent);
  // The text becomes "{max - curr}/{max}", then the background is fitted to it.
  void UpdateCapacity(int32_t curr, int32_t max);

  engine::Ref<engine::RichTextMesh> _text;
  engine::Ref<rendering::TextBgSizer3D> _bgSizer;
};

// The label's template, with the building content (building_templates.h).
void RegisterBoxCapacityShowerTemplate(engine::Resources& resources);

}  // namespace cairn
