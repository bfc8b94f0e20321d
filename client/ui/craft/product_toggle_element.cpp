/*
 * Shows one product as a selectable cell. A tap on the toggle and a call to SetIsOn both end in
 * OnValueChanged, which moves the highlight and raises OnSelect only when the state is on.
 */
#include "client/ui/craft/product_toggle_element.h"

#include "client/core/game_core.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/toggle.h"
#include "logic/building/building_defs.h"

namespace cairn::ui {

RecipeElement::RecipeElement(const RecipeElement& original) = default;

void RecipeElement::Awake() {
  if (engine::Toggle* toggle = _toggle.Get()) toggle->OnValueChanged().AddListener([this](bool on) { OnValueChanged(on); });
}

void RecipeElement::OnValueChanged(bool isOn) {
  if (engine::Image* highlight = _highlight.Get()) highlight->GetGameObject().SetActive(isOn);
  if (isOn) OnSelect();
}

void RecipeElement::SetIsOn(bool isOn) {
  engine::Toggle* toggle = _toggle.Get();
  if (toggle == nullptr) return;
  toggle->SetIsOn(isOn);
  // Uses the toggle's own state, not isOn, so the highlight matches what the toggle settled on. It
  // also runs when nothing changed: SetIsOn(true) on a toggle already on still raises OnSelect.
  OnValueChanged(toggle->IsOn());
}

bool RecipeElement::IsOn() const { return _toggle && _toggle->IsOn(); }

void RecipeElement::Setup(const GameItemDef& product) {
  engine::World& world = GetWorld();
  // Only the address is kept, so the definition must outlive this element.
  Product = &product;
  if (engine::Image* icon = _itemImage.Get()) icon->SetOverrideSprite(GameItemExtensions::LoadIcon(world, &product));
  if (GameCore* core = GameCore::Instance(world)) {
    GameItemExtensions::SetupRarity(*core->GetDefinitions(), product, _rarityImage.Get());
  }
  HintTouchHandler* hint = GetComponent<HintTouchHandler>();
  // An existing handler is reused, so a repeated Setup does not stack hints.
  if (hint == nullptr) hint = &GetGameObject().AddComponent<HintTouchHandler>();
  hint->Setup(&product, true);
  // Hidden first, so an element set up again with a product that is no factory loses the earlier
  // badge.
  if (_workbenchLvlPanel) _workbenchLvlPanel->SetActive(false);
  if (const auto* factory = dynamic_cast<const FactoryDef*>(&product)) {
    if (_workbenchLvlPanel) _workbenchLvlPanel->SetActive(true);
    if (engine::Text* text = _workbenchLvlText.Get()) {
      text->SetText(GameLocalization::Of(world).LocalizeFormat("lvl_abbreviation_text_key", {FormatArg(factory->FactoryLvl)}));
    }
  }
}

}  // namespace cairn::ui
