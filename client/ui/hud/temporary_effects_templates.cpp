/*
 * Builds the effect icon and the pop-up line as templates, registers them with their pictures, and
 * assembles effect rows and their pop-ups in the HUD. InstallEffectTemplates has to run before a
 * row or pop-up is added, since both load their template by the name registered there. A pop-up is
 * always made before its row, which keeps a reference to it. The player's row also gets a
 * component that feeds it from events, while the enemy's row is left to be driven through its own
 * methods.
 */
#include "client/ui/hud/temporary_effects_ui.h"

#include <array>
#include <set>
#include <stdexcept>
#include <string>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn::ui::hud {

// ---- templates -------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

constexpr Color kIconBase{0.08f, 0.1f, 0.12f, 0.85f};
constexpr Color kPopUpPanel{0.08f, 0.1f, 0.12f, 0.92f};
constexpr const char* kEffectPicturesFolder = "UI/Effects/Icons/";

void BuildEffectView(engine::GameObject& root) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetSizeDelta({84, 84});
  FlatImage(rect, kIconBase, true);
  auto& view = root.AddComponent<EffectView>();
  // The ring covers the whole 84 by 84 view and the icon is 64 by 64 in its centre, so a border of
  // 10 on each side is left to show the radial fill.
  Image& ring = FlatImage(Stretched(rect, "Duration"), {0, 1, 0, 1});
  ring.SetType(Image::Type::Filled);
  ring.SetFillMethod(Image::FillMethod::Radial360);
  view._backgroundView = &ring;
  view._icon = &FlatImage(Anchored(rect, "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64}), {1, 1, 1, 1});
  RectTransform& stack = Anchored(rect, "Stack", {1, 0}, {4, -4}, {38, 32});
  view._backgroundStack = &FlatImage(stack, {0, 1, 0, 1});
  view._stackText = &Label(stack, "Count", 24, engine::TextAnchor::MiddleCenter);
  view._stackText->SetColor({0.05f, 0.05f, 0.05f, 1});
  view._stackView = &stack.GetGameObject();
  // The count badge starts hidden in the template, so a fresh copy shows no number until the badge
  // is switched on.
  stack.GetGameObject().SetActive(false);
  view._button = &root.AddComponent<engine::Button>();
}

void BuildPopUpElement(engine::GameObject& root) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetSizeDelta({560, 110});
  auto& row = root.AddComponent<BuffPopUpElement>();
  row._background = &FlatImage(Anchored(rect, "Background", {0, 0.5f}, {10, 0}, {92, 92}), {0, 1, 0, 1});
  // Centred on the background: its offset of 18 is the background's 10 plus half the difference in
  // size, (92 - 76) / 2 = 8. Change these numbers together.
  row._icon = &FlatImage(Anchored(rect, "Icon", {0, 0.5f}, {18, 0}, {76, 76}), {1, 1, 1, 1});
  // Clear of the pop-up's close button at the top right.
  RectTransform& description = Anchored(rect, "Description", {0, 1}, {118, -6}, {380, 66});
  row._descriptionText = &Label(description, "Text", 22, engine::TextAnchor::UpperLeft);
  row._descriptionText->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  RectTransform& duration = Anchored(rect, "Duration", {0, 0}, {118, 8}, {430, 36});
  row._durationText = &Label(duration, "Text", 26, engine::TextAnchor::LowerLeft);
  row._durationText->SetColor({0.95f, 0.85f, 0.45f, 1});
}

void AddEffectPicture(engine::Resources& resources, const std::string& name) {
  resources.AddPicture(kEffectPicturesFolder + name, 64, 64);
}

// The pictures of the three effects that are no buffs.
std::array<std::string, 3> NonBuffEffectPictures() {
  // Both the install and the placeholder pass read this list, so a name added here is made by the
  // first and counted as already made by the second.
  return {std::string(kXPBoostEffectId) + "_icon", std::string(kHungerEffectId) + "_icon",
          std::string(kThirstEffectId) + "_icon"};
}

}  // namespace

// Without these templates a row has nothing to copy its icons from, and
// TemporaryEffectsUIContainer::CreateView throws.
void InstallEffectTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate(kEffectViewTemplate, BuildEffectView);
  resources.AddTemplate(kBuffPopUpElementTemplate, BuildPopUpElement);
  for (const std::string& name : NonBuffEffectPictures()) AddEffectPicture(resources, name);
}

void AddPlaceholderEffectIcons(engine::World& world, const IDefinitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  // Effects may share a picture, and the ones that are no buffs have theirs from the effect
  // templates' install.
  const std::array<std::string, 3> installed = NonBuffEffectPictures();
  std::set<std::string, std::less<>> made(installed.begin(), installed.end());
  const auto add = [&](const std::string& name) {
    // The insert succeeds only the first time a name is seen, so two buffs that share an override
    // icon lead to one picture.
    if (made.insert(name).second) AddEffectPicture(resources, name);
  };
  for (const auto& record : definitions.GetAll()) {
    if (const auto* buff = dynamic_cast<const Buff*>(record.get())) {
      // An effect without an override takes its picture name from its id: an id of Regen gives
      // Regen_icon.
      add(buff->OverrideIcon.empty() ? buff->Id + "_icon" : buff->OverrideIcon);
    } else if (const auto* ability = dynamic_cast<const DecorAbilitiesDef*>(record.get())) {
      add(ability->OverrideIcon.empty() ? ability->Id + "_icon" : ability->OverrideIcon);
    }
  }
}

BuffPopUp& AddBuffPopUp(RectTransform& parent, Vector2 at, float width) {
  engine::World& world = parent.GetWorld();
  RectTransform& rect = Anchored(parent, "BuffPopUp", {0, 1}, at, {width, 110});
  // Hidden before its parts are added: it wakes, and wires its close button, when first shown.
  rect.GetGameObject().SetActive(false);
  FlatImage(rect, kPopUpPanel, true);
  rect.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(rect, "Content", {0, 1}, {0, 0}, {width, 110});
  auto& layout = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // Each line keeps the height its template set, 110, which is also the height of the pop-up;
  // further lines are reached by scrolling.
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(engine::TextAnchor::UpperLeft);
  auto& scroll = rect.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  // The pop-up's own rectangle is the viewport, and the mask on it clips the lines that scroll
  // out.
  scroll.SetViewport(&rect);
  scroll.SetHorizontal(false);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);

  auto& popUp = rect.GetGameObject().AddComponent<BuffPopUp>();
  popUp._rectTransform = &rect;
  popUp._elementsContainer = &content;
  popUp._scrollContentContainer = &content;
  popUp._elementTemplate = world.App().Resources().Load<BuffPopUpElement>(kBuffPopUpElementTemplate);
  engine::Text* closeLabel = nullptr;
  // A child of the pop-up and not of the content, so it stays in place while the lines scroll. In
  // a pop-up 580 wide it begins at 580 - 6 - 56 = 518, to the right of the description, which ends
  // at 118 + 380 = 498.
  engine::Button& close =
      TextButton(rect, "CloseButton", {1, 1}, {-6, -6}, {56, 56}, {0.3f, 0.32f, 0.36f, 1}, closeLabel);
  closeLabel->SetText("X");
  popUp._closeButton = &close;
  return popUp;
}

template <class Row>
Row& AddEffectRow(RectTransform& parent, Vector2 anchor, Vector2 at, Vector2 size, BuffPopUp& popUp) {
  engine::World& world = parent.GetWorld();
  RectTransform& rect = Anchored(parent, "TemporaryEffects", anchor, at, size);
  RectTransform& icons = Stretched(rect, "Icons");
  auto& layout = icons.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // The layout only places the icons, each keeping its template's size. They are packed from the
  // left with a gap of 10, so with icons 84 wide the second begins at 94.
  layout.SetSpacing(10);
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(engine::TextAnchor::MiddleLeft);
  auto& row = rect.GetGameObject().AddComponent<Row>();
  row._rectTransform = &icons;
  row._elementsContainer = &icons;
  row._elementTemplate = world.App().Resources().Load<EffectView>(kEffectViewTemplate);
  row._popUp = &popUp;
  return row;
}

// The template's body is in a .cpp file, so other translation units can link only against the row
// types instantiated here. A new row type needs its own line.
template TemporaryEffectsUIContainer& AddEffectRow<TemporaryEffectsUIContainer>(RectTransform&, Vector2, Vector2,
                                                                                Vector2, BuffPopUp&);
template PlayerTemporaryEffectsUIContainer& AddEffectRow<PlayerTemporaryEffectsUIContainer>(RectTransform&, Vector2,
                                                                                            Vector2, Vector2,
                                                                                            BuffPopUp&);

void AddHudEffects(engine::GameObject& hudRoot) {
  RectTransform* root = hudRoot.GetComponent<RectTransform>();
  if (root == nullptr) throw std::logic_error("the HUD's root has no rectangle");
  // In the HUD's place for them; the pop-up opens below the row, over what lies there.
  RectTransform& place = RequireHudPlace(hudRoot, kHudEffects);
  // Parented to the HUD's root and not to the row's place, so that it can be put in front of the
  // root's other children below.
  BuffPopUp& popUp = AddBuffPopUp(*root, {30, -450}, 580);
  auto& row = AddEffectRow<PlayerTemporaryEffectsUIContainer>(place, {0, 1}, {0, 0}, place.SizeDelta(), popUp);
  // The pop-up in front of the row and of what the HUD places later.
  popUp.GetTransform().SetAsLastSibling();
  // Turns the player's effect events into calls on the row beside it; without it the row would get
  // no icons by itself.
  auto& feed = row.GetGameObject().AddComponent<PlayerBuffsEffectsUI>();
  feed._temporaryEffectsUI = &row;
}

void AddEnemyEffectsRow(engine::GameObject& place) {
  RectTransform* rect = place.GetComponent<RectTransform>();
  if (rect == nullptr) throw std::logic_error("the enemy's effect place has no rectangle");
  const Vector2 size = rect->SizeDelta();
  // Ten units below the place and as wide as it: a place of 400 by 84 puts the pop-up at y = -94
  // with a width of 400.
  BuffPopUp& popUp = AddBuffPopUp(*rect, {0, -size.y - 10}, size.x);
  AddEffectRow<TemporaryEffectsUIContainer>(*rect, {0, 1}, {0, 0}, size, popUp);
  popUp.GetTransform().SetAsLastSibling();
}

}  // namespace cairn::ui::hud
