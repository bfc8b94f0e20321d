#pragma once
// Makes a label show the text of the key it was given at design time (its own text when it
// starts) in the current language, and again whenever the language changes while it is active;
// a hidden label catches up when it is shown.
//
//   auto& label = object.AddComponent<engine::Text>();
//   label.SetText("play_button_key");
//   object.AddComponent<LocalizedLabel>();       // shows "Play" from its start on
//
// Rich-text labels (of a screen or of the scene) get the two characters backslash-n as line
// breaks; a plain label alone shows them as they stand.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class RichText;
class Text;
class TextMesh;
}  // namespace cairn::engine

namespace cairn::ui {

class LocalizedLabel final : public engine::Behaviour {
 public:
  LocalizedLabel() = default;
  LocalizedLabel(const LocalizedLabel& original);

  // Optional; found on the same object when unset.
  engine::Ref<engine::RichText> _tmLabel;
  engine::Ref<engine::TextMesh> _tmLabelNoUI;
  engine::Ref<engine::Text> _uLabel;
  // Only the first character in upper case.
  bool _normalizeCaps = false;

  // The labels' current text becomes the key (a later kind overrides an earlier one), then Localize.
  void CacheKey();
  void Localize();
  std::string GetKey();
  void OnLanguageChanged() { Localize(); }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  bool hasKey_ = false;
  std::string _cachedKey;
  engine::Signal<>::Connection subscription_ = 0;
  bool subscribed_ = false;
};

}  // namespace cairn::ui
