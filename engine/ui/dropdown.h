#pragma once
// A drop-down: a list of options, one chosen (its index is the value), shown in a caption. A
// click (or submit) while interactable opens the list: a copy of its template, made active in
// front of everything (a canvas of its own sorting on top), with one copy of the template's item
// per option and the chosen one's toggle on; behind it a blocker covers the screen. Choosing an
// item sets the value and closes the list; a tap on the blocker closes it unchanged; Hide
// closes it from code.
//
// The template (kept inactive) holds one item: an object with a Toggle, whose first Text below
// it is the item's label and whose first Image below it, when there is one, shows the option's
// picture. Items are placed one below another from where the template's item lies; their
// parent is sized to hold them all, so a scroll view in the template scrolls them.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;

class Dropdown : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  struct OptionData {
    std::string Text;
    std::shared_ptr<const Sprite> Image;
  };
  Dropdown() = default;
  // A copy has no listeners and no open list.
  Dropdown(const Dropdown& original);

  const std::vector<OptionData>& Options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();

  // The chosen option's index, kept within the options (0 when there are none).
  int Value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  UiEvent<int>& OnValueChanged() { return onValueChanged_; }

  Text* CaptionText() const { return captionText_.Get(); }
  void SetCaptionText(Text* text);
  Image* CaptionImage() const { return captionImage_.Get(); }
  void SetCaptionImage(Image* image);
  RectTransform* Template() const { return template_.Get(); }
  // Deactivates the template: only its copies show.
  void SetTemplate(RectTransform* templateRect);
  // Shows the chosen option in the caption.
  void RefreshShownValue();


  // Opens the list (nothing without a template or while open).
  void Show();
  // Closes the list, if open.
  void Hide();
  bool IsExpanded() const { return list_.Get() != nullptr; }
  // The open list and the blocker behind it, or null.
  GameObject* List() const { return list_.Get(); }
  GameObject* Blocker() const { return blocker_.Get(); }

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(PointerEventData* pointer) override;

  static constexpr int kListSortingOrder = 30000;

 protected:
  void OnDisable() override { Hide(); }

 private:
  void Set(int value, bool notify);
  void Choose(int index);

  UiEvent<int> onValueChanged_;
  std::vector<OptionData> options_;
  Ref<Text> captionText_;
  Ref<Image> captionImage_;
  Ref<RectTransform> template_;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  int value_ = 0;
};

}  // namespace cairn::engine
