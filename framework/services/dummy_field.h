#pragma once
// A path of fields from an object to a nested field, with a name for it: "settings.delay" for
// the field delay of the object in the field settings. Used by development tools.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "framework/types/type_registry.h"

namespace cairn {

class DummyField {
 public:
  // path: the first field belongs to the root object's class, each next one to the class of the
  // previous field's value. Throws std::invalid_argument for an empty path.
  explicit DummyField(std::vector<const types::FieldInfo*> path, std::shared_ptr<EngineLog> log = nullptr);

  // The path's field names joined with ".".
  const std::string& Name() const noexcept { return name_; }
  // The declared type of the last field.
  types::Type FieldType() const noexcept { return fieldType_; }
  const std::vector<const types::FieldInfo*>& Path() const noexcept { return path_; }

  // The value of the path's first field in source (only the first: the object it holds, not the
  // end of the path). A failure is logged and gives an empty value.
  std::any GetValue(const types::Object& source) const;
  // Walks the path from target: a field that does not belong to the current object's own class
  // is passed over; one that does and is not the last makes its value the current object (a
  // missing value ends the walk without writing); the last is set to value. A failing write is
  // logged "{fields} {field} {value}" and passed on; a missing target throws
  // std::invalid_argument.
  void SetValue(const types::Object& target, const std::any& value) const;

  types::Object TryGetTargetInstance() const { return {}; }

 private:
  std::vector<const types::FieldInfo*> path_;
  std::string name_;
  types::Type fieldType_ = nullptr;
  std::shared_ptr<EngineLog> log_;
};

}  // namespace cairn
