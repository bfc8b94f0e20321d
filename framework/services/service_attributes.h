#pragma once
// Attributes that services, their behaviours and settings carry. None does anything by itself:
// the services layer reads ReferenceServiceAttribute (ServiceTypesCache), concrete services read
// ReferenceBehaviourAttribute from their behaviour classes, and the outside-name library reads
// OutsideTypeNameAttribute; the rest serve tools.

#include <string>
#include <utility>
#include <vector>

#include "framework/types/type_declaration.h"

namespace cairn {

namespace types {
class TypeInfo;
}  // namespace types

// Marks a class or field that holds a dummy API used in development.
struct DummyAPIAttribute {
  CAIRN_TYPE(DummyAPIAttribute, "Services.Core.DummyAPIAttribute");
  DummyAPIAttribute() = default;
  explicit DummyAPIAttribute(std::string name) : Name(std::move(name)) {}
  std::string Name;
};

// Names a behaviour class (an interchangeable back end of a service) and the behaviour
// interface or base class it serves.
struct ReferenceBehaviourAttribute {
  CAIRN_TYPE(ReferenceBehaviourAttribute, "Services.Core.ReferenceBehaviourAttribute");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Class, true, true};
  ReferenceBehaviourAttribute(std::string id, const types::TypeInfo* behaviourType)
      : Id(std::move(id)), BehaviourType(behaviourType) {}
  std::string Id;
  const types::TypeInfo* BehaviourType = nullptr;  // may be null
};

// Lists the behaviour ids that may be chosen for a field.
struct ReferenceBehavioursAttribute {
  CAIRN_TYPE(ReferenceBehavioursAttribute, "Services.Core.ReferenceBehavioursAttribute");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Field, false, true};
  explicit ReferenceBehavioursAttribute(std::vector<std::string> ids) : Ids(std::move(ids)) {}
  std::vector<std::string> Ids;
};

// Names a service class.
struct ReferenceServiceAttribute {
  CAIRN_TYPE(ReferenceServiceAttribute, "Services.Core.ReferenceServiceAttribute");
  ReferenceServiceAttribute(std::string id, bool excludeSelf) : Id(std::move(id)), ExcludeSelf(excludeSelf) {}
  std::string Id;
  bool ExcludeSelf = false;
};

// Names a service class that the marked service or behaviour needs.
struct RequiresServiceAttribute {
  CAIRN_TYPE(RequiresServiceAttribute, "Services.Core.RequiresServiceAttribute");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Class, true, true};
  explicit RequiresServiceAttribute(const types::TypeInfo* requiredType) : RequiredType(requiredType) {}
  const types::TypeInfo* RequiredType = nullptr;
};

// A type's stable outside name (OutsideClassNameLibrary).
struct OutsideTypeNameAttribute {
  CAIRN_TYPE(OutsideTypeNameAttribute, "Services.Core.OutsideTypeNameAttribute");
  static constexpr types::AttributeUsage CairnAttributeUsage{
      types::AttributeTargets::Class | types::AttributeTargets::Struct, false, true};
  explicit OutsideTypeNameAttribute(std::string name) : Name(std::move(name)) {}
  std::string Name;
};

}  // namespace cairn
