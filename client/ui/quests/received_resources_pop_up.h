#pragma once
// The pop-up of the resources a resources trader takes, one cell per accepted item in the
// trader type's order (count 1 shows no number). The trader's window opens it with its type:
//
//   ShowWindowByKey(world, ReceivedResourcesViewPopUp::Data{&traderType}, true, "the trade rules");
//
// Cells are made as needed and kept; the surplus is hidden. An accepted id with no item
// definition is logged as an error and its cell hidden. Registered under
// "UI/ReceivedResourcesViewPopUp" by InstallReceivedResourcesPopUp.

#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"

namespace cairn {
class ResourcesTraderType;
namespace engine {
class Button;
class Transform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

namespace loot_box {
class RewardElement;
}  // namespace loot_box

class ReceivedResourcesViewPopUp;

struct ReceivedResourcesViewData {
  using Window = ReceivedResourcesViewPopUp;
  const ResourcesTraderType* resourcesTraderType = nullptr;
};

class ReceivedResourcesViewPopUp final : public UiWindow<ReceivedResourcesViewPopUp, PopUp>,
                                         public ParametrizedWindow<ReceivedResourcesViewData> {
 public:
  using Data = ReceivedResourcesViewData;

  ReceivedResourcesViewPopUp() = default;
  ReceivedResourcesViewPopUp(const ReceivedResourcesViewPopUp& original);

  engine::Ref<engine::Button> _closeButton;
  engine::Ref<loot_box::RewardElement> _elementTemplate;
  engine::Ref<engine::Transform> _contentContainer;

  // The record is not kept.
  void SetParameters(const Data& parameters) override;
  const std::vector<engine::Ref<loot_box::RewardElement>>& Elements() const { return _elements; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<engine::Ref<loot_box::RewardElement>> _elements;
};

void InstallReceivedResourcesPopUp(engine::World& world);

}  // namespace cairn::ui
