#include "client/ui/shell/language_document.h"

#include <exception>

#include "platform/json/bounded_json.h"
#include "platform/text/quoted.h"

namespace cairn::ui {

LanguageDocumentRead ReadLanguageDocument(std::string_view text) {
  LanguageDocumentRead read;
  nlohmann::json document;
  try {
    // An object of strings nests one level; a little room so the error says what it met.
    document = ParseBoundedJson(text, kMaxLanguageDocumentBytes, 4);
  } catch (const std::exception& e) {
    read.Error = e.what();
    return read;
  }
  if (!document.is_object()) {
    read.Error = std::string("it is a JSON ") + document.type_name() + ", not an object of texts";
    return read;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (!it->is_string()) {
      read.Error = "member " + Quoted(it.key()) + " is a " + it->type_name() + ", not a text";
      read.Texts.clear();
      return read;
    }
    read.Texts.emplace(it.key(), it->get<std::string>());
  }
  return read;
}

}  // namespace cairn::ui
