#pragma once
// The speech panel over the HUD that plays a chain of dialogue lines: each line's speaker, text
// and portrait for its display time (real time, so a paused game does not hold it), or until the
// skip button is pressed. Every line that ends is reported once (OnPhraseCompleted); while the
// panel is open the HUD is in its dialogue mode, and it goes back to its previous mode after.
//
//   DialogueView::Show(world, "castaway");                          // the dialogue module's chain
//   DialogueView::Show(world, chain, [&] { npc.StopUsing(); });     // with a close action
//   if (DialogueView::IsShowing(world)) ...                         // offers wait meanwhile
//   DialogueView::SkipAll(world);                                   // every remaining line skipped
//
// It is no managed window: one at a time, its own top-level object made from the template
// "UI/DialogueView" (InstallDialogueView), kept across scene loads, destroyed when its chain
// ends. A chain started while another is open closes that one first (its close action runs, its
// line is not reported). The skip button works only with more than 0.5 s of the line shown and
// more than 0.5 s left. The close action runs once per chain, after the panel is gone, so it may
// open the next chain itself.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
class Dialogue;
class DialogueChain;
class GameItemDef;
namespace engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// The view's template: the view is made from it when a chain starts.
inline constexpr const char* kDialogueViewTemplate = "UI/DialogueView";

// One line, its texts already localised.
struct DialogueSettings {
  std::string Title;
  std::string Description;
  std::shared_ptr<const engine::Sprite> Sprite;
  float ShowTime = 0.0f;
  std::string DialogueId;

  // The title from the line's override name when it has one, else from its name key; the
  // portrait from its override icon, else its id + "_icon".
  static DialogueSettings FromDialog(engine::World& world, const Dialogue& dialogue);
};

// One chain.
struct DialogueViewSettings {
  std::vector<std::shared_ptr<DialogueSettings>> DialogueQueue;
  std::function<void()> OnClose = [] {};

  // The chain's lines in order; onClose may be empty.
  static DialogueViewSettings FromDialogueChain(engine::World& world, const DialogueChain& chain,
                                                std::function<void()> onClose);
  // The line after current in the queue (none past the end); for none, or a line not in the
  // queue, the first.
  std::shared_ptr<DialogueSettings> GetNext(const DialogueSettings* current) const;
};

class DialogueView final : public engine::Behaviour {
 public:
  DialogueView() = default;
  // A copy has its template's parts and no chain.
  DialogueView(const DialogueView& original);

  // Throws what the dialogue module throws for an unknown chain (nothing opens), and
  // std::logic_error before the game core is ready.
  static void Show(engine::World& world, const std::string& chainId);
  static void Show(engine::World& world, const DialogueChain& dialogueChain, std::function<void()> onClose);
  // Throws std::runtime_error when the template is not installed.
  static void Show(engine::World& world, DialogueViewSettings settings);
  static void SkipAll(engine::World& world);
  static bool IsShowing(engine::World& world);
  static void DestroyCurrent(engine::World& world);
  // The open view, or null.
  static DialogueView* Current(engine::World& world);

  void Setup(DialogueViewSettings settings);
  void Setup(const DialogueSettings& line);
  void NextView(bool isSkipped);
  engine::Vector4 GetTextMargin() const;

  const DialogueSettings* CurrentLine() const { return _currentDialogueSettings.get(); }
  float ShownTime() const { return _time; }

  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Button> _skipBtn;
  engine::Ref<engine::Image> _iconImage;
  engine::Ref<engine::RectTransform> _iconImageRect;
  engine::Vector4 _marginNoIcon{40.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void Update() override;

 private:
  float _estimatedTime = 0.0f;
  std::function<void()> _onClose;
  float _time = 0.0f;
  DialogueViewSettings _dialogueViewSettings;
  std::shared_ptr<DialogueSettings> _currentDialogueSettings;
  bool _closed = false;
};

// Registers the view's template ("UI/DialogueView"); once per app.
void InstallDialogueView(engine::World& world);

// One floating remark of the remark system: what it says, where it starts and how long each of
// its stages lasts.
class PhraseShowData {
 public:
  PhraseShowData(std::string text, engine::Vector3 startPosition, bool waitForHudVisible, std::string id,
                 const GameItemDef* item, float showBgAnimDuration, float phraseDuration, float hideAnimDuration,
                 float showTextAnimDuration)
      : Text(std::move(text)),
        ShowBgAnimDuration(showBgAnimDuration),
        ShowTextAnimDuration(showTextAnimDuration),
        PhraseDuration(phraseDuration),
        HideAnimDuration(hideAnimDuration),
        StartPosition(startPosition),
        WaitForHudVisible(waitForHudVisible),
        Id(std::move(id)),
        Item(item) {}

  const std::string Text;
  const float ShowBgAnimDuration;
  const float ShowTextAnimDuration;
  const float PhraseDuration;
  const float HideAnimDuration;
  const engine::Vector3 StartPosition;
  const bool WaitForHudVisible;
  const std::string Id;
  const GameItemDef* const Item;
};

}  // namespace cairn::ui
