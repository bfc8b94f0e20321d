/*
 * Looks up record classes by full name for the constructor-based reading and words its errors.
 * GetAttributeConstructor reports an unregistered name as nullopt, and GetConstructorParameters
 * builds on it to throw instead.
 */
#include "core/defs/attribute_extensions.h"

namespace cairn {

void attribute_detail::ThrowRecordError(std::string_view typeName, const defs_reader::ValueError& e) {
  std::string message(typeName);
  // An empty path leaves the member part out; path "damage" on CommonModules.Weapon gives
  // "CommonModules.Weapon, member 'damage': " and then the reason.
  if (!e.Path.empty()) message += ", member '" + e.Path + "'";
  throw DefinitionsError(message + ": " + e.Message);
}

std::optional<std::span<const std::string_view>> AttributeExtensions::GetAttributeConstructor(
    const DefinitionCatalogue& catalogue, std::string_view fullName) {
  const DefinitionTypeInfo* info = catalogue.Find(fullName);
  if (info == nullptr) return std::nullopt;
  return info->ParameterNames;
}

std::span<const std::string_view> AttributeExtensions::GetConstructorParameters(const DefinitionCatalogue& catalogue,
                                                                                std::string_view fullName) {
  const auto parameters = GetAttributeConstructor(catalogue, fullName);
  if (!parameters) throw DefinitionsError(std::string(fullName) + " has no marked constructor");
  return *parameters;
}

std::unique_ptr<DefinitionTypeList> AttributeExtensions::CreateListOfType(const DefinitionCatalogue& catalogue,
                                                                          std::string_view fullName) {
  return catalogue.Resolve(fullName).MakeList(0);
}

std::optional<std::string_view> AttributeExtensions::GetMatchingConstructorParameter(
    std::string_view field, std::span<const std::string_view> parameters) {
  const std::string_view found =
      GetForgivingCaseSensitive(parameters, [](std::string_view name) { return name; }, field);
  // An empty view means no match, or several matches ignoring case with none exact: "ID" finds
  // "id" alone, but nothing between "id" and "Id".
  if (found.empty()) return std::nullopt;
  return found;
}

}  // namespace cairn
