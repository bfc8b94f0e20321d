/*
 * Keeps a chosen index in step with a list of options and a caption, and builds the open list on
 * demand from copies of the template. Set clamps a new index, refreshes the caption and then
 * notifies. Show creates a blocker and a list and holds both in refs, where a live list_ means
 * open; Hide destroys both and clears the refs. Listeners on the blocker and the items lead back
 * to Hide and Choose.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

namespace cairn::engine {

// list_ and blocker_ stay null, so Hide on the copy cannot destroy the original's open list. The
// index is copied along with the options it points into.
Dropdown::Dropdown(const Dropdown& original)
    : Selectable(original),
      options_(original.options_),
      captionText_(original.captionText_),
      captionImage_(original.captionImage_),
      template_(original.template_),
      value_(original.value_) {}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  // The old index may lie past the end of the new options, so it is clamped without notifying:
  // value 4 with 3 new options becomes 2, and listeners hear nothing.
  Set(value_, false);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
  // With no options last is 0, so the clamp still has a valid range and the value becomes 0.
  const int last = std::max(0, static_cast<int>(options_.size()) - 1);
  const int v = std::clamp(value, 0, last);
  const bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  // Listeners run last, so they see the new value and caption; setting the current value again
  // notifies no one.
  if (changed && notify) onValueChanged_.Invoke(v);
}

void Dropdown::SetCaptionText(Text* text) {
  captionText_ = text;
  RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
  captionImage_ = image;
  RefreshShownValue();
}

void Dropdown::SetTemplate(RectTransform* templateRect) {
  template_ = templateRect;
  if (templateRect) templateRect->GetGameObject().SetActive(false);
}

void Dropdown::RefreshShownValue() {
  // The index is not checked here: value_ must be in range whenever there are options, so code
  // that shortens the list must correct value_ before refreshing.
  const OptionData* shown = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
  if (Text* caption = captionText_.Get()) caption->SetText(shown ? shown->Text : std::string());
  if (Image* image = captionImage_.Get()) {
    image->SetSprite(shown ? shown->Image : nullptr);
    image->SetEnabled(shown && shown->Image);
  }
}

void Dropdown::Show() {
  RectTransform* templ = template_.Get();
  if (IsExpanded() || !templ || !IsInteractable()) return;
  World& world = GetWorld();
  Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>(true);
  if (!canvas) return;
  Canvas& root = canvas->RootCanvas();

  // The blocker first, so the list sorts in front of it.
  RectTransform& blocker = ui::CreateElement(root.Rect(), "Blocker");
  blocker.SetAnchorMin({0.0f, 0.0f});
  blocker.SetAnchorMax({1.0f, 1.0f});
  blocker.SetSizeDelta({0.0f, 0.0f});
  Canvas& blockerCanvas = blocker.GetGameObject().AddComponent<Canvas>();
  blockerCanvas.SetOverrideSorting(true);
  blockerCanvas.SetSortingOrder(kListSortingOrder - 1);
  blocker.GetGameObject().AddComponent<Image>().SetColor(Color::Clear());
  // The listeners hold a Ref and not a bare pointer, so one that fires after the dropdown is gone
  // does nothing.
  Ref<Dropdown> self(this);
  blocker.GetGameObject().AddComponent<Button>().OnClick().AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  blocker_ = &blocker.GetGameObject();

  GameObject& list = world.Instantiate(templ->GetGameObject(), templ->GetTransform().Parent());
  list.SetName("Dropdown List");
  Canvas& listCanvas = list.GetOrAddComponent<Canvas>();
  listCanvas.SetOverrideSorting(true);
  listCanvas.SetSortingOrder(kListSortingOrder);
  list_ = &list;

  Toggle* itemToggle = list.GetComponentInChildren<Toggle>(true);
  if (itemToggle) {
    GameObject& item = itemToggle->GetGameObject();
    RectTransform& itemRect = item.GetOrAddComponent<RectTransform>();
    const float height = itemRect.Size().y;
    const Vector2 first = itemRect.GetAnchoredPosition();
    Transform* parent = item.GetTransform().Parent();
    for (std::size_t i = 0; i < options_.size(); ++i) {
      GameObject& copy = world.Instantiate(item, parent);
      copy.SetName("Item " + std::to_string(i) + ": " + options_[i].Text);
      copy.SetActive(true);
      // Item 0 keeps the template item's place and each next one lies one height lower: first.y
      // -20 and height 30 put item 2 at -80.
      copy.GetOrAddComponent<RectTransform>().SetAnchoredPosition({first.x, first.y - height * static_cast<float>(i)});
      if (Text* label = copy.GetComponentInChildren<Text>(true)) label->SetText(options_[i].Text);
      if (Image* picture = copy.GetComponentInChildren<Image>(true); picture && options_[i].Image) {
        picture->SetSprite(options_[i].Image);
      }
      Toggle* toggle = copy.GetComponent<Toggle>();
      // Set without notifying, and before the listener is added, so marking the current option
      // does not count as a choice.
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      const int index = static_cast<int>(i);
      // The toggle's new state is ignored, so switching off the item already chosen still closes
      // the list.
      toggle->OnValueChanged().AddListener([self, index](bool) {
        if (Dropdown* d = self.Get()) d->Choose(index);
      });
    }
    item.SetActive(false);
    if (auto* content = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr) {
      content->SetSizeWithCurrentAnchors(RectAxis::Vertical, height * static_cast<float>(options_.size()));
    }
  }
  list.SetActive(true);
}

void Dropdown::Choose(int index) {
  // Closing comes first, so value listeners run with the list already closed.
  Hide();
  SetValue(index);
}

void Dropdown::Hide() {
  World& world = GetWorld();
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* object = part->Get()) {
      object->SetActive(false);
      world.Destroy(*object);
    }
    *part = nullptr;
  }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.Button == PointerButton::Left) Show();
}

void Dropdown::OnSubmit(PointerEventData* /*pointer*/) { Show(); }

}  // namespace cairn::engine
