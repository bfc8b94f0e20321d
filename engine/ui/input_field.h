#pragma once
// An input field: a line (or lines) of text the player types. A tap while interactable focuses
// it (and selects it in the event system); typed text then arrives through TypeText: the
// platform's keyboard posts it to the input (engine/input/input.h, TextEvent), and the focused
// field takes each frame's typed text. While focused each typed character that the content type accepts is
// appended, up to the character limit (counted in characters, not bytes); a backspace ('\b')
// takes the last character away; a line break ends the editing of a single-line field, as does
// submit, selecting something else, or DeactivateInputField. Every change of the text tells the
// value-changed listeners; the end of an edit tells the end-edit listeners with the text.
//
// The text component shows the text (a password as one '*' per character); the placeholder
// shows only while the text is empty.

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class Graphic;
class Text;

namespace ui {
enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
enum class InputLineType { SingleLine, MultiLine };
struct TextEdit {
  std::string Text;
  bool Ended = false;  // a line break ended a single-line edit; what followed it was not taken
};
// The text after typing into it (what an input field does with its keyboard's text): characters
// the content type accepts, up to limit characters (0: none), '\b' deleting the last character,
// malformed bytes dropped; a line break ends the edit unless the text is standard and multi-line.
// The current text is taken as it is.
TextEdit EditText(std::string current, std::string_view typed, InputContentType type, int limit, InputLineType lines);
}  // namespace ui

class InputField : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  using ContentType = ui::InputContentType;
  using LineType = ui::InputLineType;
  InputField() = default;
  // A copy has no listeners and is not focused.
  InputField(const InputField& original);

  const std::string& GetText() const { return text_; }
  // Cut to the limit; tells the value-changed listeners on a change.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  int CharacterLimit() const { return limit_; }
  // 0 or less: no limit.
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type);
  LineType GetLineType() const { return lineType_; }
  void SetLineType(LineType type) { lineType_ = type; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  UiEvent<const std::string&>& OnValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& OnEndEdit() { return onEndEdit_; }

  Text* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);


  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // What the keyboard typed (UTF-8); ignored unless focused and editable.
  void TypeText(std::string_view typed);

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(PointerEventData* pointer) override;

 protected:
  void OnEnable() override { UpdateShown(); }
  void OnDisable() override { DeactivateInputField(); }
  void Update() override;

 private:
  void Set(std::string text, bool notify);
  void UpdateShown();

  UiEvent<const std::string&> onValueChanged_;
  UiEvent<const std::string&> onEndEdit_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  std::string text_;
  int limit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  bool readOnly_ = false;
  bool focused_ = false;
};

}  // namespace cairn::engine
