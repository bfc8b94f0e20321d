#include "client/boot/definitions_loading.h"

#include <string_view>

#include "core/defs/definition_catalogue.h"
#include "logic/game_library.h"
#include "platform/fs/read_file.h"

namespace cairn {

DefinitionsLoadResult LoadDefinitionsFile(const std::filesystem::path& path, int32_t version) {
  DefinitionsLoadResult result;
  FileRead file = ReadRegularFile(path, MaxDefinitionsFileBytes);
  if (file.Missing) {
    result.Error = "cannot open definitions document '" + path.string() + "'";
    return result;
  }
  if (!file.Content) {
    result.Error = "definitions document '" + path.string() + "' cannot be used: " + file.Problem;
    return result;
  }
  const std::string document = std::move(*file.Content);
  result.DocumentBytes = document.size();

  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  try {
    auto store = std::make_shared<Definitions>(Definitions::FromDocument(document, catalogue, version));
    CheckGameDefinitions(*store);
    result.Warnings = GameDefinitionsWarnings(*store);
    result.Store = std::move(store);
  } catch (const std::exception& e) {
    // The reader's messages start by naming the document; here it gets its path instead.
    constexpr std::string_view unnamed = "definitions document: ";
    std::string_view reason = e.what();
    if (reason.starts_with(unnamed)) reason.remove_prefix(unnamed.size());
    result.Error = "definitions document '" + path.string() + "': " + std::string(reason);
  }
  return result;
}

}  // namespace cairn
