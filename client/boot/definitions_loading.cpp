/*
 * Reads the definitions document into memory, builds the definitions store from it and checks that
 * store. Read failures travel as DefinitionsReadError, and the loader turns them, like build and
 * check failures, into the result's Error text. Store is filled last, so a null Store goes with a
 * set Error.
 */
#include "client/boot/definitions_loading.h"

#include <optional>
#include <string_view>
#include <system_error>

#include "core/defs/definition_catalogue.h"
#include "logic/game_library.h"
#include "platform/fs/read_file.h"

namespace cairn {

std::string DefinitionsTooLarge(const std::filesystem::path& path, std::uintmax_t size) {
  return "definitions document '" + path.string() + "' is " + std::to_string(size) + " bytes, more than the " +
         std::to_string(MaxDefinitionsFileBytes >> 20) + " MiB (" + std::to_string(MaxDefinitionsFileBytes) +
         " bytes) a definitions document may hold";
}

std::string ReadDefinitionsDocument(const std::filesystem::path& path) {
  std::error_code ec;
  // Measures anew at each call. A failed measurement counts as not too large, which leaves the
  // read below to report the cause; ec is tested first because file_size returns the largest
  // uintmax_t on error.
  const auto tooLarge = [&]() -> std::optional<std::uintmax_t> {
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The bound is inclusive: 67108864 bytes pass, 67108865 are refused.
    if (ec || size <= MaxDefinitionsFileBytes) return std::nullopt;
    return size;
  };
  if (const auto size = tooLarge()) throw DefinitionsReadError(DefinitionsTooLarge(path, *size));
  FileRead file = ReadRegularFile(path, MaxDefinitionsFileBytes);
  if (file.Missing) throw DefinitionsReadError("cannot open definitions document '" + path.string() + "'");
  if (!file.Content) {
    // Grown past the bound since it was measured: the same refusal.
    if (const auto size = tooLarge()) throw DefinitionsReadError(DefinitionsTooLarge(path, *size));
    throw DefinitionsReadError("definitions document '" + path.string() + "' cannot be used: " + file.Problem);
  }
  return std::move(*file.Content);
}

DefinitionsLoadResult LoadDefinitionsFile(const std::filesystem::path& path, int32_t version) {
  DefinitionsLoadResult result;
  std::string document;
  try {
    document = ReadDefinitionsDocument(path);
  } catch (const DefinitionsReadError& e) {
    result.Error = e.what();
    return result;
  }
  // Set before the build, so a document that was read but then rejected still reports its size.
  result.DocumentBytes = document.size();

  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  try {
    auto store = std::make_shared<Definitions>(Definitions::FromDocument(document, catalogue, version));
    CheckGameDefinitions(*store);
    result.Warnings = GameDefinitionsWarnings(*store);
    // Reached only if neither the check nor the warnings threw.
    result.Store = std::move(store);
  } catch (const std::exception& e) {
    // The reader's messages start by naming the document; here it gets its path instead.
    constexpr std::string_view unnamed = "definitions document: ";
    std::string_view reason = e.what();
    // "definitions document: bad id" for a.json becomes "definitions document 'a.json': bad id"; a
    // message without the prefix is kept whole.
    if (reason.starts_with(unnamed)) reason.remove_prefix(unnamed.size());
    result.Error = "definitions document '" + path.string() + "': " + std::string(reason);
  }
  return result;
}

}  // namespace cairn
