/*
 * Builds the object trees of the gender window and the appearance window in code and registers
 * both with the world. Each builder adds the window component to the root, then creates the panel,
 * pictures and buttons and stores references to them in the component's fields. No click behaviour
 * is attached here: the window classes do that when they wake or start, so a field left unset here
 * means a control that does nothing. Texts are mostly localization keys, which a LocalizedLabel on
 * the same object is there to translate.
 */
#include "client/ui/shell/customization_views.h"

#include "client/character/animation/character_customization.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/items/inventory_render_setter.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/util/device_utils.h"
#include "engine/app/application.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

// ---- the templates ----

namespace {

constexpr engine::Color kLooksAvatarBack{0.24f, 0.28f, 0.34f, 1};

// Shared first step of both builders: the root fills the screen and gets its backdrop before any
// panel is added. The returned rect is the parent for the panel.
engine::RectTransform& WindowRoot(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Backdrop"), panel_colors::kShade, true);
  return rect;
}

// Makes a picture with its own avatar template beneath it. The setter copies that template on
// demand and moves the copy along x by the offset. The windows here use -20, 20 and 40, so their
// avatars stand apart in the world.
CustomizationRenderSetter& AvatarPicture(engine::RectTransform& parent, const std::string& name, engine::Vector2 at,
                                         engine::Vector2 size, float offset) {
  engine::RectTransform& rect = Anchored(parent, name, {0.5f, 0.5f}, at, size);
  engine::GameObject& object = rect.GetGameObject();
  object.AddComponent<engine::RawImage>().SetColor(kLooksAvatarBack);
  auto& setter = object.AddComponent<CustomizationRenderSetter>();
  setter._renderInventoryAvatar = &MakeInventoryAvatarTemplate(rect.GetTransform());
  setter._instantiateOffset = offset;
  return setter;
}

void BuildChangeGenderView(engine::GameObject& root) {
  engine::RectTransform& rect = WindowRoot(root);
  auto& window = root.AddComponent<ChangeGenderView>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {1000, 1200});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  engine::Text& title = Label(Anchored(panel, "Title", {0.5f, 1}, {0, -60}, {900, 80}), "Text", 48, engine::TextAnchor::MiddleCenter);
  title.SetText("choose_gender_title");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  // The highlight frame is 440 by 720 and the picture 400 by 680 on the same centre, which leaves
  // a border of 20 on every side. The frame is made first, and the window's field is filled
  // through the reference parameter. With centres at -230 and 230 the frames span -450 to -10 and
  // 10 to 450, inside the panel's 1000.
  const auto side = [&](const char* name, float x, float offset, engine::Ref<engine::Image>& highlight) -> CustomizationRenderSetter& {
    engine::RectTransform& frame = Anchored(panel, std::string(name) + "Selected", {0.5f, 0.5f}, {x, 60}, {440, 720});
    highlight = &FlatImage(frame, {1.0f, 0.84f, 0.3f, 1});
    CustomizationRenderSetter& setter = AvatarPicture(panel, name, {x, 60}, {400, 680}, offset);
    setter.GetGameObject().AddComponent<engine::Button>();
    return setter;
  };
  window._renderSetterFemale = &side("Female", -230, -20, window._selectedFemale);
  window._renderSetterMale = &side("Male", 230, 20, window._selectedMale);
  // Labelled by the window itself when it starts.
  engine::Text* label = nullptr;
  // The free button, the paid button and the "Changed" text share one spot, so the window must
  // keep at most one of them active. ChangeGenderView switches them in Start and SetCurrentGender.
  window._freeChange = &TextButton(panel, "FreeChange", {0.5f, 0}, {0, 90}, {520, 120}, panel_colors::kDialogGreen, label);
  window._notFreeChange = &TextButton(panel, "NotFreeChange", {0.5f, 0}, {0, 90}, {520, 120}, panel_colors::kDialogGreen, label);
  engine::Text& changed = Label(Anchored(panel, "Changed", {0.5f, 0}, {0, 90}, {520, 120}), "Text", 40, engine::TextAnchor::MiddleCenter);
  changed.SetText("gender_selected_key");
  changed.GetGameObject().AddComponent<LocalizedLabel>();
  // The text sits on a child of the "Changed" box, so the parent is stored and the window switches
  // the whole box.
  window._changed = &changed.GetGameObject().GetTransform().Parent()->GetGameObject();
  engine::Text* cross = nullptr;
  window._closeButton = &TextButton(panel, "CloseButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kDialogGrey, cross);
  cross->SetText("X");
}

void BuildCustomizationView(engine::GameObject& root) {
  engine::RectTransform& rect = WindowRoot(root);
  auto& window = root.AddComponent<CustomizationView>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {1020, 1600});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  window._inventoryRenderSetter = &AvatarPicture(panel, "Avatar", {0, 420}, {520, 640}, 40);
  // The order here is the order on screen from top to bottom. A kind without an entry gets no
  // unit, and so can be neither stepped nor saved in the window.
  const struct {
    CustomizationType type;
    const char* name;
    const char* key;
  } rows[] = {
      {CustomizationType::SkinColor, "SkinColor", "customization_skin_color_key"},
      {CustomizationType::TattooColor, "TattooColor", "customization_tattoo_color_key"},
      {CustomizationType::Tattoo, "Tattoo", "customization_tattoo_key"},
      {CustomizationType::Hair, "Hair", "customization_hair_key"},
      {CustomizationType::HairBeardColor, "HairBeardColor", "customization_hair_color_key"},
      {CustomizationType::Beard, "Beard", "customization_beard_key"},
  };
  // Rows are 100 high and 105 apart, leaving gaps of 5. The six centres run from -20 down to -545,
  // and another row would land at -650, closer to the buttons at the panel's bottom.
  float y = -20;
  for (const auto& row : rows) {
    engine::RectTransform& line = Anchored(panel, std::string(row.name) + "Row", {0.5f, 0.5f}, {0, y}, {900, 100});
    engine::Text& label = Label(Anchored(line, "Label", {0.5f, 0.5f}, {60, 0}, {420, 90}), "Text", 36, engine::TextAnchor::MiddleCenter);
    label.SetText(row.key);
    label.GetGameObject().AddComponent<LocalizedLabel>();
    // The unit must stay a direct child of the row: the window goes from the beard unit to its
    // parent to dim the label along with the arrows.
    engine::RectTransform& unitRect = Stretched(line, "Unit");
    auto& unit = unitRect.GetGameObject().AddComponent<CustomizationUnit>();
    unit._customizationType = row.type;
    // Each TextButton call points this at its own text, so the arrow has to be written before the
    // next call.
    engine::Text* arrow = nullptr;
    unit._prevBtn = &TextButton(unitRect, "Prev", {0, 0.5f}, {60, 0}, {100, 90}, panel_colors::kDialogGrey, arrow);
    arrow->SetText("<");
    unit._nextBtn = &TextButton(unitRect, "Next", {1, 0.5f}, {-60, 0}, {100, 90}, panel_colors::kDialogGrey, arrow);
    arrow->SetText(">");
    // Stays white until a colour value is applied; kinds whose values are no colours leave it so.
    unit._image = &FlatImage(Anchored(unitRect, "Swatch", {0, 0.5f}, {180, 0}, {80, 80}), engine::Color::White());
    y -= 105;
  }
  // The three buttons are centred at -260, 0 and 260 with widths 300, 180 and 300, which leaves 20
  // between neighbours.
  window._closeBtn = &KeyButton(panel, "CloseButton", {0.5f, 0}, {-260, 80}, {300, 110}, panel_colors::kDialogGrey, "cancel_key");
  window._saveBtn = &KeyButton(panel, "SaveButton", {0.5f, 0}, {260, 80}, {300, 110}, panel_colors::kDialogGreen, "save_key");
  window._changeGenderButton = &KeyButton(panel, "ChangeGenderButton", {0.5f, 0}, {0, 80}, {180, 110}, panel_colors::kDialogGrey, "gender_key");
}

}  // namespace

// Needed once per world before either window is opened: the resources must know the templates and
// the window registry the types.
void InstallCustomizationViews(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/ChangeGenderView", BuildChangeGenderView);
  resources.AddTemplate("UI/CustomizationView", BuildCustomizationView);
  WindowTypes::Of(world).Register<ChangeGenderView>();
  WindowTypes::Of(world).Register<CustomizationView>();
}

}  // namespace cairn::ui
