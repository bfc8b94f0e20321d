// The bot's hands and eyes: gestures played through the engine's input, and what the screens
// show read from the windows the game registered by key.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/bot/bot_player.h"
#include "client/resources/scene_names.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/language_document.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/input/input.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rect_transform.h"

namespace cairn::bot {
namespace {

// Turns the bot's gestures into input scripts and answers its questions about the world and the
// screens. A gesture schedules its events from the next frame on and moves busyUntil_ past the
// last of them, so Busy() tells when the next gesture can start without cutting into the current
// one. The queries look objects up at the time of the call and report absence as null, an empty
// value or nullopt. A typical step finds a button through one of the lookups and hands it to
// TapOn, which aims through MiddleOf and plays the touch through Tap.
constexpr int kFinger = 0;

// A button that is not interactable is passed over, so a later one of the same name can still be
// found. Null therefore means either that the button is missing or that it cannot be pressed yet,
// and callers may simply ask again in a later frame.
engine::GameObject* StandingButton(const engine::GameObject& root, const std::string& name) {
  for (engine::Button* button : root.GetComponentsInChildren<engine::Button>()) {
    if (button->GetGameObject().Name() == name && button->IsInteractable()) return &button->GetGameObject();
  }
  return nullptr;
}

}  // namespace

// A tap played in frame 10 goes down in 11 and up in 12; busyUntil_ becomes 13, the first frame in
// which Busy() is false again.
void BotContext::Tap(engine::Vector2 at) {
  engine::EventSystem::Of(world_);
  engine::Input::Of(world_).Play(engine::InputScript().Tap(1, kFinger, at));
  // Down in the next frame, up (the click) in the one after.
  busyUntil_ = frame_ + 3;
}

// Probes just the centre of the element, the same point MiddleOf returns for the tap. Null means
// nothing foreign was hit there, which includes an element without a RectTransform and a raycast
// without hits.
const engine::GameObject* BotContext::OverElement(const engine::GameObject& element) const {
  const auto* rect = element.GetComponent<engine::RectTransform>();
  if (rect == nullptr) return nullptr;
  const std::vector<engine::RaycastResult> hits = engine::EventSystem::Of(world_).RaycastAll(rect->WorldRect().Center());
  const engine::GameObject* front = hits.empty() ? nullptr : hits.front().Object.Get();
  // A hit on a descendant, such as a button's label, counts as a hit on the element itself.
  if (front == nullptr || front == &element || front->GetTransform().IsChildOf(element.GetTransform())) return nullptr;
  return front;
}

// Throws for an object without a RectTransform, so TapOn and PressOn need a UI element. A covered
// element is merely reported through Tell: the centre is returned all the same and the gesture
// goes ahead.
engine::Vector2 BotContext::MiddleOf(const engine::GameObject& element) {
  const auto* rect = element.GetComponent<engine::RectTransform>();
  if (rect == nullptr) throw std::logic_error("the element " + element.Name() + " has no place on the screen");
  // What a person would see: the element, or what lies over it there.
  if (const engine::GameObject* front = OverElement(element)) {
    std::string path = front->Name();
    // Climbs to the root and puts each parent's name in front: Icon under Panel under Canvas reads
    // Canvas/Panel/Icon.
    for (const engine::Transform* up = front->GetTransform().Parent(); up != nullptr; up = up->Parent()) {
      path = up->GetGameObject().Name() + "/" + path;
    }
    Tell("the tap on " + element.Name() + " lands on " + path + ", which lies over it");
  }
  return rect->WorldRect().Center();
}

void BotContext::TapOn(const engine::GameObject& element) { Tap(MiddleOf(element)); }

void BotContext::PressOn(const engine::GameObject& element, int frames) { LongPress(MiddleOf(element), frames); }

void BotContext::Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
  engine::EventSystem::Of(world_);
  engine::Input::Of(world_).Play(engine::InputScript().Drag(kFinger, 1, frames, from, to));
  busyUntil_ = frame_ + frames + 3;
}

// With frames = 20 in frame 100 the finger goes down in 101 and up in 121, and the bot is free in
// 123, one frame later after the release than with Tap. At least one frame is needed to keep down
// and up in separate frames.
void BotContext::LongPress(engine::Vector2 at, int frames) {
  engine::EventSystem::Of(world_);
  engine::Input::Of(world_).Play(engine::InputScript()
                                     .At(1, engine::TouchEvent{kFinger, engine::TouchPhase::Began, at})
                                     .At(1 + frames, engine::TouchEvent{kFinger, engine::TouchPhase::Ended, at}));
  busyUntil_ = frame_ + frames + 3;
}

void BotContext::PressBack() {
  engine::Input::Of(world_).Play(
      engine::InputScript().Key(1, engine::KeyCode::Escape, true).Key(2, engine::KeyCode::Escape, false));
  busyUntil_ = frame_ + 3;
}

// Schedules no return to the middle: to let the stick go, call it again with a zero direction, as
// StickToward does on arrival. Both axes are set in the same frame, so the direction changes as a
// whole.
void BotContext::Stick(engine::Vector2 direction) {
  engine::Input::Of(world_).Play(
      engine::InputScript().Axis(1, "Horizontal", direction.x).Axis(1, "Vertical", direction.y));
  busyUntil_ = frame_ + 2;
}

void BotContext::HoldButton(const std::string& name, int frames) {
  engine::Input::Of(world_).Play(engine::InputScript().Press(1, name).Release(1 + frames, name));
  busyUntil_ = frame_ + frames + 3;
}

void BotContext::TypeText(const std::string& text) {
  engine::Input::Of(world_).Play(engine::InputScript().Type(1, text));
  // Typed in the next frame, taken by the focused field in it.
  busyUntil_ = frame_ + 2;
}

// Height is ignored and the deflection is full at whatever distance: from (2, 0, 3) toward (5, 9,
// 7) the way is (3, 4) and the stick gets (0.6, 0.8). The direction is a straight line from where
// the player stands now, so a caller repeats the call to keep on course. False means either that
// the point is reached or that there is no player.
bool BotContext::StickToward(engine::Vector3 point) {
  const std::optional<engine::Vector3> player = PlayerAt();
  // The stick moves the character over the ground's axes, whatever the camera does: right is
  // +x, up is +z.
  const engine::Vector2 way = player ? engine::Vector2{point.x - player->x, point.z - player->z} : engine::Vector2{};
  // The square of 0.001 units: closer than that counts as arrived, which also keeps a zero vector
  // away from Normalized().
  if (way.SqrMagnitude() < 1e-6f) {
    Stick({0.0f, 0.0f});
    return false;
  }
  Stick(way.Normalized());
  return true;
}

bool BotContext::Busy() const { return frame_ < busyUntil_; }

// The question dialog is asked about first, so it wins over whatever window is open, and it is
// reported as kQuestionDialog. Otherwise the answer is a registered window key that ButtonIn and
// ElementIn accept, or empty when no registered window is in front.
std::string BotContext::FrontWindow() const {
  if (ui::YesNoDialog::IsActive(world_)) return std::string(kQuestionDialog);
  const ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world_);
  const ui::WindowTypes& types = ui::WindowTypes::Of(world_);
  for (const std::string& name : types.Names()) {
    if (windows.IsLastActiveSibling(types.Find(name))) return name;
  }
  return {};
}

// A key that yields no window type gives false before the manager is asked about it.
bool BotContext::Shows(std::string_view windowKey) const {
  const ui::WindowType type = ui::WindowTypes::Of(world_).Find(windowKey);
  return type.IsWindow() && ui::UiWindowsManager::Instance(world_).IsActive(type);
}

// The Shows() check comes first, so a window that is not active gives null without being fetched
// by its key.
engine::GameObject* BotContext::ButtonIn(std::string_view windowKey, const std::string& buttonName) const {
  if (!Shows(windowKey)) return nullptr;
  ui::IUiWindow* window = ui::WindowByKey(world_, windowKey, "the bot");
  return window == nullptr ? nullptr : StandingButton(window->WindowObject(), buttonName);
}

// Matches by RectTransform, so unlike ButtonIn it also finds plain elements and buttons that are
// not interactable. The first match wins; ElementsIn gathers the rest.
engine::GameObject* BotContext::ElementIn(std::string_view windowKey, const std::string& elementName) const {
  if (!Shows(windowKey)) return nullptr;
  ui::IUiWindow* window = ui::WindowByKey(world_, windowKey, "the bot");
  if (window == nullptr) return nullptr;
  for (engine::RectTransform* rect : window->WindowObject().GetComponentsInChildren<engine::RectTransform>()) {
    if (rect->GetGameObject().Name() == elementName) return &rect->GetGameObject();
  }
  return nullptr;
}

std::vector<engine::GameObject*> BotContext::ElementsIn(std::string_view windowKey, const std::string& elementName) const {
  std::vector<engine::GameObject*> found;
  if (!Shows(windowKey)) return found;
  ui::IUiWindow* window = ui::WindowByKey(world_, windowKey, "the bot");
  if (window == nullptr) return found;
  for (engine::RectTransform* rect : window->WindowObject().GetComponentsInChildren<engine::RectTransform>()) {
    if (rect->GetGameObject().Name() == elementName) found.push_back(&rect->GetGameObject());
  }
  return found;
}

// Compares the id of the stack a cell holds, not the cell's object name, so an item spread over
// three stacks gives three cells.
std::vector<engine::GameObject*> BotContext::ItemCellsIn(std::string_view windowKey, const std::string& itemId) const {
  std::vector<engine::GameObject*> found;
  ui::IUiWindow* window = Shows(windowKey) ? ui::WindowByKey(world_, windowKey, "the bot") : nullptr;
  if (window == nullptr) return found;
  for (ui::InventoryElement* cell : window->WindowObject().GetComponentsInChildren<ui::InventoryElement>()) {
    if (cell->StorageStack().ItemId().value_or("") == itemId) found.push_back(&cell->GetGameObject());
  }
  return found;
}

// A plain Text is preferred to a RichText when the element has both. An empty result does not tell
// a missing text component from a blank one.
std::string BotContext::TextOf(const engine::GameObject& element) {
  if (const auto* text = element.GetComponentInChildren<engine::Text>()) return text->GetText();
  if (const auto* rich = element.GetComponentInChildren<engine::RichText>()) return rich->GetText();
  return {};
}

// English text to the keys that carry it, the reverse of the language document. The value is a
// list because two keys may share one English text and still differ in another language.
struct BotContext::EnglishKeys {
  std::map<std::string, std::vector<std::string>, std::less<>> Of;
};

// The result starts with roadText itself, so it is never empty. In another language the text is
// traced back to its keys and each key is localized: if "Play" stands under two keys that both
// give "Jouer", the result is "Play", "Jouer".
std::vector<std::string> BotContext::InPlayersLanguage(const std::string& roadText) const {
  std::vector<std::string> texts{roadText};
  ui::GameLocalization& game = ui::GameLocalization::Of(world_);
  if (game.CurrentLanguage() == ui::GameLocalization::LanguageType::en) return texts;
  // Built on the first call made outside English and kept for later ones. If the document does not
  // load, an empty table is stored, so the load is not tried again.
  if (englishKeys_ == nullptr) {
    auto keys = std::make_shared<EnglishKeys>();
    const std::shared_ptr<engine::TextAsset> document = world_.App().Resources().Load<engine::TextAsset>("Localization/en");
    if (document != nullptr) {
      for (const auto& [key, text] : ui::ReadLanguageDocument(document->Text()).Texts) keys->Of[text].push_back(key);
    }
    englishKeys_ = std::move(keys);
  }
  const auto found = englishKeys_->Of.find(roadText);
  if (found == englishKeys_->Of.end()) return texts;
  for (const std::string& key : found->second) {
    std::string text;
    // Blank translations must stay out: ReadsWithin searches for these texts, and an empty one
    // would be found in any string.
    if (game.TryLocalize(key, text) && !text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) {
      texts.push_back(text);
    }
  }
  return texts;
}

// The whole text must match. Comparing with roadText first spares the language lookup when the
// screen shows it as written.
bool BotContext::Reads(const std::string& shown, const std::string& roadText) const {
  if (shown == roadText) return true;
  const std::vector<std::string> texts = InPlayersLanguage(roadText);
  return std::find(texts.begin(), texts.end(), shown) != texts.end();
}

// For texts set inside a longer line: "Play" is found in "Play (2)", which Reads would turn down.
bool BotContext::ReadsWithin(const std::string& shown, const std::string& roadText) const {
  for (const std::string& text : InPlayersLanguage(roadText)) {
    if (shown.find(text) != std::string::npos) return true;
  }
  return false;
}

// Searches the windows manager's canvas alone; a button on another canvas needs ButtonInTheScene.
engine::GameObject* BotContext::ButtonOnScreen(const std::string& buttonName) const {
  const engine::Canvas* canvas = ui::UiWindowsManager::Instance(world_).GetCanvas();
  return canvas == nullptr ? nullptr : StandingButton(canvas->GetGameObject(), buttonName);
}

// The first canvas with a match wins, so a name used on several canvases may give a button other
// than the one meant.
engine::GameObject* BotContext::ButtonInTheScene(const std::string& buttonName) const {
  for (const engine::Canvas* canvas : world_.FindObjectsOfType<engine::Canvas>()) {
    if (engine::GameObject* button = StandingButton(canvas->GetGameObject(), buttonName)) return button;
  }
  return nullptr;
}

engine::GameObject* BotContext::ButtonInDialog(const std::string& buttonName) const {
  const ui::YesNoDialog* dialog = ui::YesNoDialog::IsActive(world_) ? ui::YesNoDialog::Instance(world_) : nullptr;
  return dialog == nullptr ? nullptr : StandingButton(dialog->GetGameObject(), buttonName);
}

// A depth of zero or less puts the point at or behind the camera, where the projected x and y mean
// nothing. The result may still lie outside the picture; InSight adds that check.
std::optional<engine::Vector2> BotContext::OnScreen(engine::Vector3 point) const {
  const engine::Camera* camera = engine::Camera::Main(world_);
  if (camera == nullptr) return std::nullopt;
  const engine::Vector3 p = camera->WorldToScreenPoint(point);
  if (p.z <= 0.0f) return std::nullopt;
  return engine::Vector2{p.x, p.y};
}

std::optional<engine::Vector3> BotContext::PlayerAt() const {
  const engine::GameObject* player = world_.FindWithTag("Player");
  if (player == nullptr) return std::nullopt;
  return player->GetTransform().Position();
}

// Distance over the ground, with height left out as in StickToward: from (1, 5, 2) to (4, 0, 6) it
// is 5.
std::optional<float> BotContext::FromPlayer(engine::Vector3 point) const {
  const std::optional<engine::Vector3> player = PlayerAt();
  if (!player) return std::nullopt;
  return engine::Vector3{point.x - player->x, 0.0f, point.z - player->z}.Magnitude();
}

std::optional<engine::Vector2> BotContext::HandPointsAt() const {
  const engine::GameObject* anchor = ElementIn(ui::window_keys::kAnimatedHandTutorialUI, "Anchor");
  const auto* rect = anchor == nullptr ? nullptr : anchor->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  return rect->WorldRect().Center();
}

// The edges count as inside: on a 1920 by 1080 picture x = 1920 still passes and x = 1921 does
// not.
std::optional<engine::Vector2> BotContext::InSight(engine::Vector3 point) const {
  const engine::Camera* camera = engine::Camera::Main(world_);
  const std::optional<engine::Vector2> at = OnScreen(point);
  if (camera == nullptr || !at) return std::nullopt;
  const bool inside = at->x >= 0.0f && at->y >= 0.0f && at->x <= static_cast<float>(camera->PixelWidth()) &&
                      at->y <= static_cast<float>(camera->PixelHeight());
  return inside ? at : std::nullopt;
}

// Without a main camera the size is zero, so check it before dividing by it.
engine::Vector2 BotContext::ScreenSize() const {
  const engine::Camera* camera = engine::Camera::Main(world_);
  if (camera == nullptr) return {};
  return {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
}

// Goes through OnScreen, not InSight, so the position may lie beyond the edges of the screen.
std::optional<engine::Vector2> BotContext::PlayerOnScreen() const {
  const engine::GameObject* player = world_.FindWithTag("Player");
  return player == nullptr ? std::nullopt : OnScreen(player->GetTransform().Position());
}

std::string BotContext::SceneName() const { return SceneNames::Of(world_).CurrentSceneName(); }

// Needs the complete line as it was recorded; a part of it does not match.
bool BotContext::Heard(const std::string& line) const {
  return std::find(windowsHeard_.begin(), windowsHeard_.end(), line) != windowsHeard_.end();
}

}  // namespace cairn::bot
