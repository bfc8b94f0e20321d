/*
 * Builds the bubbles and showers in code, object by object. Each kind of bubble has a builder that
 * creates its parts, links them into the bubble component and leaves the object switched off; the
 * public functions make a set of bubbles, hand them to a PhrasesShower and choose its layout.
 * World showers are built through a registered template, the HUD's directly under the HUD's root.
 */
#include "client/ui/phrases/phrases_shower.h"

#include <stdexcept>
#include <utility>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/phrases/phrase_elements.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_mesh.h"

namespace cairn::ui {

// ---- templates ----

namespace {

// Also the number of phrases visible at once: a fourth stays in the queue until a bubble switches
// itself off.
constexpr int kBubbles = 3;

// A world bubble: a background of a main and a centre picture, and its text.
PhraseElement3D& WorldBubble(engine::GameObject& parent, int index) {
  engine::World& world = parent.GetWorld();
  engine::GameObject& root = world.CreateObject("Bubble" + std::to_string(index), &parent.GetTransform());
  // Both pictures hang under Bg, so a change to its transform carries them together while the
  // text, its sibling, is unaffected.
  engine::GameObject& bg = world.CreateObject("Bg", &root.GetTransform());
  engine::GameObject& main = world.CreateObject("Main", &bg.GetTransform());
  engine::GameObject& center = world.CreateObject("Center", &bg.GetTransform());
  auto& mainSprite = main.AddComponent<engine::SpriteRenderer>();
  mainSprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
  // The same as the default _minSize of BGTextMeshFitter, so an unfitted bubble already has the
  // smallest fitted size.
  mainSprite.SetSize({1.2f, 0.6f});
  mainSprite.SetColor({1.0f, 1.0f, 1.0f, 0.92f});
  auto& centerSprite = center.AddComponent<engine::SpriteRenderer>();
  centerSprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
  centerSprite.SetSize({1.2f, 0.6f});
  centerSprite.SetColor({0.95f, 0.95f, 0.9f, 1.0f});
  engine::GameObject& label = world.CreateObject("Text", &root.GetTransform());
  // A slight shift in depth, so that the text does not lie in the same plane as the pictures.
  label.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.01f});
  auto& text = label.AddComponent<engine::RichTextMesh>();
  text.SetFontSize(2.0f);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetWordWrap(true);
  auto& fitter = root.AddComponent<BGTextMeshFitter>();
  fitter._text = &text;
  // The fitter and the bubble must refer to the same text and pictures: one sizes what the other
  // shows and fades.
  fitter._backgrounds = {&mainSprite, &centerSprite};
  auto& bubble = root.AddComponent<PhraseElement3D>();
  bubble._bg = &bg.GetTransform();
  bubble._bgSprites = {&mainSprite, &centerSprite};
  bubble._centerBg = &centerSprite;
  bubble._mainBg = &mainSprite;
  bubble._textWrapper = &text;
  bubble._bgFitter = &fitter;
  bubble._color = {0.1f, 0.1f, 0.1f, 1.0f};
  root.SetActive(false);  // free until a phrase comes
  return bubble;
}

// A flat bubble: its background, the item's rarity and icon, and its text.
PhraseElement2D& FlatBubble(engine::RectTransform& parent, int index) {
  // At 64 units high, with the shower's default step of 75, neighbouring bubbles keep a gap of 11.
  engine::RectTransform& rect = Anchored(parent, "Bubble" + std::to_string(index), {0.5f, 0.0f}, {0, 0}, {420, 64});
  engine::RectTransform& bgRect = Stretched(rect, "Bg");
  FlatImage(bgRect, {0.05f, 0.07f, 0.1f, 0.72f});
  engine::RectTransform& rarityRect = Anchored(rect, "Rarity", {0.0f, 0.5f}, {36, 0}, {56, 56});
  engine::Image& rarity = FlatImage(rarityRect, engine::Color::White());
  // A child of the rarity picture, centred on it: 48 within 56 leaves a rim of 4 on each side.
  // Switching the rarity object off hides the icon too.
  engine::RectTransform& iconRect = Anchored(rarityRect, "Icon", {0.5f, 0.5f}, {0, 0}, {48, 48});
  engine::Image& icon = FlatImage(iconRect, engine::Color::White());
  engine::Text& text = Label(rect, "Text", 30, engine::TextAnchor::MiddleCenter);
  auto& fitter = rect.GetGameObject().AddComponent<engine::ContentSizeFitter>();
  auto& bubble = rect.GetGameObject().AddComponent<PhraseElement2D>();
  bubble._text = &text;
  bubble._bg = &bgRect.GetGameObject();
  bubble._icon = &icon;
  bubble._rarityImage = &rarity;
  bubble._sizeFitter = &fitter;
  rect.GetGameObject().SetActive(false);  // free until a phrase comes
  return bubble;
}

}  // namespace

PhrasesShower& BuildWorldPhrasesShower(engine::GameObject& root) {
  std::vector<engine::Ref<PhraseElementBase>> bubbles;
  for (int i = 0; i < kBubbles; ++i) bubbles.emplace_back(&WorldBubble(root, i));
  auto& shower = root.AddComponent<PhrasesShower>();
  shower._elements = std::move(bubbles);
  // The defaults of PhrasesShower suit the HUD. Left as they are, the start height of 33 would
  // apply in world units, far above the character.
  shower._is2D = false;
  shower._startPosition = {0.0f, 0.0f, 0.0f};
  shower._elementsOffsetY = 0.1f;
  return shower;
}

void InstallPhrasesShowerTemplate(engine::World& world) {
  // The builder captures nothing, so it can be kept and run long after this call.
  world.App().Resources().AddTemplate(PhrasesShower::kTemplatePath, [](engine::GameObject& root) { BuildWorldPhrasesShower(root); });
}

void AddHudPhrasesShower(engine::GameObject& hudRoot) {
  auto* rootRect = hudRoot.GetComponent<engine::RectTransform>();
  // Checked before anything is created, so a failure leaves the HUD's root unchanged.
  if (rootRect == nullptr) throw std::logic_error("the HUD's root has no rectangle");
  engine::RectTransform& place = Anchored(*rootRect, "PhrasesShower", {0.5f, 0.0f}, {0, 260}, {900, 420});
  std::vector<engine::Ref<PhraseElementBase>> bubbles;
  for (int i = 0; i < kBubbles; ++i) bubbles.emplace_back(&FlatBubble(place, i));
  auto& shower = place.GetGameObject().AddComponent<PhrasesShower>();
  // The layout fields keep their defaults here: flat stacking from y 33 in steps of 75.
  shower._elements = std::move(bubbles);
  // Belongs on the same object as the PhrasesShower, which its Awake looks up there; without one,
  // item events would be dropped without a message.
  place.GetGameObject().AddComponent<HudPhrasesShower>();
}

}  // namespace cairn::ui
