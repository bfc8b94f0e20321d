/*
 * Turns typed characters into the text of the focused field and tells its listeners. Update hands
 * the frame's typed text to TypeText, which lets EditText work out the result and stores it
 * through Set; Set cleans and cuts the text, refreshes the label and placeholder, then notifies.
 * Focus is tied to the event system's selection: activating a field selects its object, and Update
 * ends the edit once the selection is elsewhere.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "platform/text/utf8.h"

namespace cairn::engine {

namespace {
// Counts code points, not bytes: "aé" is three bytes but two characters.
std::size_t CountCharacters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += utf8::DecodeAt(text, i).Length) ++n;
  return n;
}

// The text cut after limit characters (no cut for limit 0).
std::string Cut(std::string text, int limit) {
  if (limit <= 0) return text;
  std::size_t i = 0;
  for (int n = 0; n < limit && i < text.size(); ++n) i += utf8::DecodeAt(text, i).Length;
  // i is a byte offset on a character boundary: "aéb" with limit 2 is cut at 1 + 2 = 3 bytes. The
  // min keeps resize from ever lengthening the text.
  text.resize(std::min(i, text.size()));
  return text;
}

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Typing only appends, so sofar is all that stands before c: a minus is taken only as the first
// character, and one '.' or ',' rules out a second of either, so "1.5" refuses a comma.
bool Accepts(ui::InputContentType type, char32_t c, const std::string& sofar) {
  switch (type) {
    case ui::InputContentType::IntegerNumber:
      return IsAsciiDigit(c) || (c == '-' && sofar.empty());
    case ui::InputContentType::DecimalNumber:
      return IsAsciiDigit(c) || (c == '-' && sofar.empty()) ||
             ((c == '.' || c == ',') && sofar.find_first_of(".,") == std::string::npos);
    case ui::InputContentType::Alphanumeric:
      return IsAsciiDigit(c) || IsAsciiLetter(c);
    case ui::InputContentType::Standard:
    case ui::InputContentType::Password:
      return c >= 0x20 && c != 0x7F;
  }
  return false;
}
}  // namespace

namespace ui {
TextEdit EditText(std::string current, std::string_view typed, InputContentType type, int limit, InputLineType lines) {
  TextEdit edit;
  std::string& next = edit.Text;
  next = std::move(current);
  std::size_t count = CountCharacters(next);
  // Blocks growth only; a current text already over the limit is not shortened here. Backspace is
  // handled before this test, so it works in a full field too.
  const auto full = [&] { return limit > 0 && count >= static_cast<std::size_t>(limit); };
  for (std::size_t i = 0; i < typed.size();) {
    const utf8::Decoded d = utf8::DecodeAt(typed, i);
    i += d.Length;
    if (!d.WellFormed) continue;  // malformed bytes are dropped, not typed
    if (d.CodePoint == '\b') {
      // Back over one whole character, not one byte of it.
      if (next.empty()) continue;
      // UTF-8 continuation bytes have the form 10xxxxxx, so the loop steps back to the lead byte:
      // for "aé" (61 C3 A9) it goes from A9 to C3 and leaves one byte.
      std::size_t at = next.size() - 1;
      while (at > 0 && (static_cast<unsigned char>(next[at]) & 0xC0) == 0x80) --at;
      next.resize(at);
      count = CountCharacters(next);
      continue;
    }
    if (d.CodePoint == '\n' || d.CodePoint == '\r') {
      // Only standard text runs over lines: numbers, names and passwords are one line each.
      if (lines == InputLineType::SingleLine || type != InputContentType::Standard) {
        edit.Ended = true;
        return edit;
      }
      if (!full()) {
        next += '\n';
        ++count;
      }
      continue;
    }
    if (!Accepts(type, d.CodePoint, next) || full()) continue;
    utf8::AppendCodePoint(next, d.CodePoint);
    ++count;
  }
  return edit;
}
}  // namespace ui

// Members are listed by hand, so a new field that copies should keep has to be added here; one
// left out takes its default.
InputField::InputField(const InputField& original)
    : Selectable(original),
      textComponent_(original.textComponent_),
      placeholder_(original.placeholder_),
      text_(original.text_),
      limit_(original.limit_),
      contentType_(original.contentType_),
      lineType_(original.lineType_),
      readOnly_(original.readOnly_) {}

void InputField::SetCharacterLimit(int limit) {
  limit_ = std::max(limit, 0);
  // Runs the present text through Set again so that a lower limit cuts it at once; listeners hear
  // of it only if that changed the text.
  Set(text_, true);
}

void InputField::SetContentType(ContentType type) { contentType_ = type; }

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateShown();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateShown();
}

void InputField::Set(std::string text, bool notify) {
  // Text set from code is whole UTF-8, so nothing malformed reaches the label or the listeners.
  std::string clean;
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Decoded d = utf8::DecodeAt(text, i);
    utf8::AppendCodePoint(clean, d.CodePoint);
    i += d.Length;
  }
  clean = Cut(std::move(clean), limit_);
  // Compared after cleaning and cutting, so input that ends up as the same text is silent. Text
  // and label are updated before the listeners run, so they see the new state.
  const bool changed = clean != text_;
  text_ = std::move(clean);
  UpdateShown();
  if (changed && notify) onValueChanged_.Invoke(text_);
}

void InputField::UpdateShown() {
  if (Text* label = textComponent_.Get()) {
    // One star for each character rather than each byte, so "é" shows a single '*'.
    label->SetText(contentType_ == ContentType::Password ? std::string(CountCharacters(text_), '*') : text_);
  }
  if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  // Focus needs the selection as well: Update would end the edit if another object stayed
  // selected.
  EventSystem::Of(GetWorld()).SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners are told, so a listener that deactivates the field again returns
  // at the check above and the end is told once.
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::TypeText(std::string_view typed) {
  if (!focused_ || readOnly_ || !IsInteractable()) return;
  ui::TextEdit edit = ui::EditText(text_, typed, contentType_, limit_, lineType_);
  // Stored before the edit ends, so value-changed listeners come first and end-edit listeners get
  // the final text.
  Set(std::move(edit.Text), true);
  if (edit.Ended) DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.Button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSubmit(PointerEventData* /*pointer*/) {
  if (focused_) {
    DeactivateInputField();
  } else {
    ActivateInputField();
  }
}

// The selection is checked before the typed text is read, so a field that has just lost it takes
// none of this frame's characters.
void InputField::Update() {
  // Focus goes with the selection: a tap elsewhere that selects something ends the edit.
  if (focused_ && EventSystem::Of(GetWorld()).CurrentSelectedGameObject() != &GetGameObject()) DeactivateInputField();
  // What the keyboard typed since the last frame goes to the field that has the focus.
  if (!focused_) return;
  const std::string typed = Input::Of(GetWorld()).TypedText();
  if (!typed.empty()) TypeText(typed);
}

}  // namespace cairn::engine
