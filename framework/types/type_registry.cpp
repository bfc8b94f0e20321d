/*
 * Keeps the application's classes and answers questions about them by C++ type, name, attribute
 * and inheritance. Install runs an assembly's list function with an AssemblyBuilder, whose Take
 * checks a class's attributes, gives the class to owned_ and has Enter index it in byCpp_, byName_
 * and, for a generic definition, generics_. The session records what was entered, for the case
 * that the list throws. The maps and lists are guarded by mutex_, but a TypeInfo's queries take no
 * lock, so its contents must not change once its assembly is installed.
 */
#include "framework/types/type_registry.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/hashing/comparer_not_found_error.h"
#include "framework/framework_types.h"

namespace cairn::types {

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The position of the first comma outside brackets, or npos; throws for unbalanced brackets.
std::size_t TopLevelComma(std::string_view text, std::string_view whole) {
  // For "A`1[[B, C]], D" depth is 2 at the first comma and 0 again at the second, whose position
  // is returned.
  int depth = 0;
  std::size_t comma = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    // A closing bracket too many ends the scan with depth at -1, which the check below reports
    // just like a bracket left open.
    if (text[i] == ']' && --depth < 0) break;
    if (text[i] == ',' && depth == 0 && comma == std::string_view::npos) comma = i;
  }
  if (depth != 0) throw std::invalid_argument("The type name \"" + std::string(whole) + "\" has unbalanced brackets.");
  return comma;
}

std::string_view TargetName(AttributeTargets target) {
  switch (target) {
    case AttributeTargets::Class:
      return "a class";
    case AttributeTargets::Struct:
      return "a value type";
    case AttributeTargets::Interface:
      return "an interface";
    case AttributeTargets::Field:
      return "a field";
    case AttributeTargets::Method:
      return "a method";
    default:
      return "this target";
  }
}

// Throws for an attribute on a target that its usage excludes, and for a second one of exactly the
// same class unless that class allows several. An attribute and another of a class derived from
// its class may stand together.
void CheckAttributes(const std::vector<AttributeValue>& attributes, AttributeTargets target, const std::string& owner) {
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    const Type type = attributes[i].AttributeType();
    if (!HasTarget(type->Usage().Targets, target)) {
      throw std::logic_error("The attribute " + type->FullName() + " may not stand on " + std::string(TargetName(target)) +
                             " (" + owner + ").");
    }
    if (type->Usage().AllowMultiple) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (attributes[j].AttributeType() == type) {
        throw std::logic_error("The attribute " + type->FullName() + " stands twice on " + owner + ".");
      }
    }
  }
}

void DeclareSystemTypes(AssemblyBuilder& assembly) {
  assembly.AddForeign<bool>("System.Boolean", TypeKind::Struct)
      .AddForeign<std::uint8_t>("System.Byte", TypeKind::Struct)
      .AddForeign<std::int32_t>("System.Int32", TypeKind::Struct)
      .AddForeign<std::int64_t>("System.Int64", TypeKind::Struct)
      .AddForeign<float>("System.Single", TypeKind::Struct)
      .AddForeign<double>("System.Double", TypeKind::Struct)
      .AddForeign<std::string>("System.String", TypeKind::Class);
}

}  // namespace

// ---- Object-free helpers ----

namespace detail {

std::string DescribeTarget(const Object& target) {
  if (!target) return "no object";
  if (target.GetType() == nullptr) return "an object of an undeclared class";
  return "an object of " + target.GetType()->FullName();
}

void ThrowNotDeclaringClass(const std::string& member, Type declaring, const Object& target) {
  throw std::invalid_argument(member + " of " + (declaring ? declaring->FullName() : std::string("?")) +
                              " is not a member of " + DescribeTarget(target) + ".");
}

void ThrowWrongArgument(const std::string& method, std::size_t index, Type expected, const Object& given) {
  throw std::invalid_argument("Argument " + std::to_string(index) + " of " + method + " must be " +
                              (expected ? expected->FullName() : std::string("of its parameter's class")) + ", not " +
                              DescribeTarget(given) + ".");
}

void ThrowArgumentCount(const std::string& method, std::size_t expected, std::size_t given) {
  throw std::invalid_argument(method + " takes " + std::to_string(expected) + " arguments, not " + std::to_string(given) +
                              ".");
}

}  // namespace detail

// ---- members ----

void* FieldInfo::Member(const Object& target) const {
  // Finds the declaring class's part of the object, whose address can differ from the object's own
  // under multiple inheritance. No object, an undeclared class or an unrelated one gives null and
  // so the exception; callers never receive null.
  void* self = target && target.GetType() ? target.GetType()->CastTo(target.Address(), declaringType_) : nullptr;
  if (self == nullptr) detail::ThrowNotDeclaringClass("The field " + name_, declaringType_, target);
  return self;
}

std::any FieldInfo::GetValue(const Object& target) const { return get_(Member(target)); }

Object FieldInfo::GetObject(const Object& target) const { return object_(Member(target)); }

void FieldInfo::SetValue(const Object& target, const std::any& value) const {
  // Outside the try, so that its error, which names the field already, does not get the name a
  // second time.
  void* self = Member(target);
  try {
    set_(self, value);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("The field " + name_ + ": " + e.what());
  }
}

std::string FieldInfo::ToString() const { return (fieldType_ ? fieldType_->FullName() : std::string("?")) + " " + name_; }

void MethodInfo::Invoke(const Object& target, std::span<const Object> arguments) const {
  void* self = target && target.GetType() ? target.GetType()->CastTo(target.Address(), declaringType_) : nullptr;
  if (self == nullptr) detail::ThrowNotDeclaringClass("The method " + name_, declaringType_, target);
  invoke_(self, arguments);
}

// ---- TypeInfo ----

bool TypeInfo::IsAssignableFrom(Type other) const noexcept {
  if (other == nullptr) return false;
  if (other == this) return true;
  for (const Upcast& up : other->upcasts_) {
    if (IsAssignableFrom(up.Target)) return true;
  }
  return false;
}

// Follows the base_ chain alone, so interfaces a class implements do not count and a class is no
// subclass of itself; null gives false.
bool TypeInfo::IsSubclassOf(Type other) const noexcept {
  for (Type t = base_; t != nullptr; t = t->base_) {
    if (t == other) return true;
  }
  return false;
}

// Lists the class's own matches first, then those of its bases, the nearest base first. Asking for
// a base attribute class also finds attributes derived from it.
std::vector<AttributeValue> TypeInfo::GetCustomAttributes(Type attributeType, bool inherit) const {
  std::vector<AttributeValue> found;
  if (attributeType == nullptr) return found;
  for (const AttributeValue& a : attributes_) {
    if (attributeType->IsAssignableFrom(a.AttributeType())) found.push_back(a);
  }
  if (!inherit) return found;
  for (Type t = base_; t != nullptr; t = t->base_) {
    for (const AttributeValue& a : t->attributes_) {
      const Type type = a.AttributeType();
      if (!attributeType->IsAssignableFrom(type) || !type->Usage().Inherited) continue;
      // With X on both a class and its base, the nearer X hides the farther one unless X allows
      // several. Exact classes are compared, so an attribute derived from X does not hide an X.
      const bool nearerHasOne = std::any_of(found.begin(), found.end(), [&](const AttributeValue& f) {
        return f.AttributeType() == type;
      });
      if (nearerHasOne && !type->Usage().AllowMultiple) continue;
      found.push_back(a);
    }
  }
  return found;
}

bool TypeInfo::IsDefined(Type attributeType, bool inherit) const { return !GetCustomAttributes(attributeType, inherit).empty(); }

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (Type t = this; t != nullptr; t = t->base_) {
    for (const FieldInfo& f : t->fields_) {
      if (f.Name() == name) return &f;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindDeclaredMethod(std::string_view name) const {
  for (const MethodInfo& m : methods_) {
    if (m.Name() == name) return &m;
  }
  return nullptr;
}

Object TypeInfo::CreateInstance() const {
  if (factory_ == nullptr) throw MissingConstructorError("No parameterless constructor defined for type '" + fullName_ + "'.");
  return Object(factory_(), this);
}

// Gives the address of target's part of the object at address, which must point to this very type,
// or null when there is no such part. Each step converts the pointer with the upcast's own
// function, because a second base lies at a different address; the first path that reaches target
// wins.
void* TypeInfo::CastTo(void* address, Type target) const noexcept {
  if (address == nullptr || target == nullptr) return nullptr;
  if (target == this) return address;
  for (const Upcast& up : upcasts_) {
    if (void* part = up.Target->CastTo(up.Cast(address), target)) return part;
  }
  return nullptr;
}

// ---- TypeRegistry ----

struct TypeRegistry::Session {
  // The classes entered since the running install began, which its failure branch takes out again.
  std::vector<TypeInfo*> Entered;
};

TypeRegistry::TypeRegistry() {
  Install(AssemblySlot::System, "System", &DeclareSystemTypes);
  Install(AssemblySlot::Framework, "Cairn.Framework", &DeclareFrameworkTypes);
}

TypeRegistry::~TypeRegistry() = default;

const AssemblyInfo* TypeRegistry::FindAssemblyLocked(std::string_view name) const {
  for (const auto& assembly : assemblies_) {
    if (assembly->Name() == name) return assembly.get();
  }
  return nullptr;
}

// A repeat with the same slot and list function returns the assembly already there, without
// running the list; the same name with another slot or function throws. The new assembly becomes
// visible, and the generation rises, only after its list has run without an exception.
const AssemblyInfo& TypeRegistry::Install(AssemblySlot slot, std::string name, Declare declare) {
  // The list function runs under this lock, and Take locks mutex_ again on the same thread, so the
  // mutex has to be a recursive one.
  std::lock_guard lock(mutex_);
  if (const AssemblyInfo* existing = FindAssemblyLocked(name)) {
    if (existing->declare_ == declare && existing->Slot() == slot) return *existing;
    throw std::logic_error("The assembly " + name + " is installed already, with another list of classes.");
  }
  if (session_ != nullptr) throw std::logic_error("The assembly " + name + " is installed while another is being declared.");
  std::unique_ptr<AssemblyInfo> assembly(new AssemblyInfo(name, slot));
  assembly->declare_ = declare;
  Session session;
  session_ = &session;
  try {
    AssemblyBuilder builder(*this, *assembly);
    declare(builder);
  } catch (...) {
    session_ = nullptr;
    // The maps hold plain pointers to objects in owned_, and the keys are read from those objects,
    // so the map entries go before the objects do.
    for (TypeInfo* type : session.Entered) {
      byCpp_.erase(type->cppType_);
      byName_.erase(type->assemblyQualifiedName_);
      for (auto it = generics_.begin(); it != generics_.end(); ++it) {
        if (it->second == type) {
          generics_.erase(it);
          break;
        }
      }
    }
    std::erase_if(owned_, [&](const std::unique_ptr<TypeInfo>& t) {
      return std::find(session.Entered.begin(), session.Entered.end(), t.get()) != session.Entered.end();
    });
    throw;
  }
  session_ = nullptr;
  // Keeps assemblies_ sorted by slot, then by name, whatever the order of installing: in one slot
  // "A" installed after "B" still comes first. Scans and lookups by bare class name follow this
  // order.
  const auto place = std::find_if(assemblies_.begin(), assemblies_.end(), [&](const std::unique_ptr<AssemblyInfo>& a) {
    return a->Slot() > slot || (a->Slot() == slot && a->Name() > name);
  });
  const AssemblyInfo& installed = **assemblies_.insert(place, std::move(assembly));
  // Makes holders of copied lists, such as the snapshots behind TypeExtension, read them again.
  ++generation_;
  return installed;
}

std::vector<const AssemblyInfo*> TypeRegistry::Assemblies() const {
  std::lock_guard lock(mutex_);
  std::vector<const AssemblyInfo*> out;
  out.reserve(assemblies_.size());
  for (const auto& assembly : assemblies_) out.push_back(assembly.get());
  return out;
}

const AssemblyInfo* TypeRegistry::FindAssembly(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return FindAssemblyLocked(name);
}

std::uint64_t TypeRegistry::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

Type TypeRegistry::Find(std::type_index cppType) const {
  std::lock_guard lock(mutex_);
  const auto found = byCpp_.find(cppType);
  return found == byCpp_.end() ? nullptr : found->second;
}

Type TypeRegistry::FindGeneric(std::type_index tag) const {
  std::lock_guard lock(mutex_);
  const auto found = generics_.find(tag);
  return found == generics_.end() ? nullptr : found->second;
}

// Takes a bare full name or "class, assembly". It only looks up: an unknown class, or a generic
// instance not made yet, gives null, while malformed text throws std::invalid_argument.
Type TypeRegistry::Resolve(std::string_view name) const {
  const std::string_view trimmed = Trim(name);
  if (trimmed.empty()) throw std::invalid_argument("A type name cannot be empty.");
  const std::size_t comma = TopLevelComma(trimmed, name);
  std::lock_guard lock(mutex_);
  if (comma == std::string_view::npos) {
    for (const auto& assembly : assemblies_) {
      for (Type type : assembly->Types()) {
        if (type->FullName() == trimmed) return type;
      }
    }
    // Reaches classes that no installed assembly lists, such as those of an assembly still being
    // declared.
    for (const auto& type : owned_) {
      if (type->FullName() == trimmed) return type.get();
    }
    return nullptr;
  }
  const std::string_view typeName = Trim(trimmed.substr(0, comma));
  std::string_view rest = trimmed.substr(comma + 1);
  const std::size_t next = TopLevelComma(rest, name);
  // Whatever follows a second comma is dropped: "X.Y, Lib, Version=1" looks up "X.Y, Lib".
  const std::string_view assemblyName = Trim(next == std::string_view::npos ? rest : rest.substr(0, next));
  if (typeName.empty() || assemblyName.empty()) {
    throw std::invalid_argument("The type name \"" + std::string(name) + "\" lacks a class or an assembly.");
  }
  // Rebuilt with one comma and one space, so extra blanks around the two parts do not matter. Text
  // inside brackets is not normalized and must match the key exactly.
  std::string key(typeName);
  key.append(", ").append(assemblyName);
  const auto found = byName_.find(key);
  return found == byName_.end() ? nullptr : found->second;
}

// Needs mutex_ held. The three duplicate checks come before the first insertion, so a class they
// refuse leaves the maps unchanged.
void TypeRegistry::Enter(TypeInfo& type, std::optional<std::type_index> genericTag) const {
  if (const auto twice = byCpp_.find(type.cppType_); twice != byCpp_.end()) {
    throw std::logic_error("The class " + TypeDisplayName(*type.cppInfo_) + " is declared twice: as " +
                           twice->second->AssemblyQualifiedName() + " and as " + type.assemblyQualifiedName_ + ".");
  }
  if (byName_.count(type.assemblyQualifiedName_) != 0) {
    throw std::logic_error("Two classes are declared as " + type.assemblyQualifiedName_ + ".");
  }
  if (genericTag && generics_.count(*genericTag) != 0) {
    throw std::logic_error("The generic definition " + type.fullName_ + " is declared twice.");
  }
  byCpp_.emplace(type.cppType_, &type);
  byName_.emplace(type.assemblyQualifiedName_, &type);
  if (genericTag) generics_.emplace(*genericTag, &type);
  if (session_ != nullptr) session_->Entered.push_back(&type);
  for (FieldInfo& field : type.fields_) {
    if (field.fieldType_ == nullptr && field.resolveType_ != nullptr) field.fieldType_ = field.resolveType_(*this);
  }
}

// Puts each of the class's own interfaces before the ones it extends, then adds the base's,
// without repeats. It reads the finished lists of those types rather than walking further, so
// theirs must be computed first.
void TypeRegistry::ComputeInterfaces(TypeInfo& type) const {
  std::vector<Type> all;
  const auto add = [&](Type t) {
    if (std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
  };
  for (Type own : type.ownInterfaces_) {
    add(own);
    for (Type extended : own->interfaces_) add(extended);
  }
  if (type.base_ != nullptr) {
    for (Type inherited : type.base_->interfaces_) add(inherited);
  }
  type.interfaces_ = std::move(all);
}

void TypeRegistry::SplitName(TypeInfo& type) {
  // "Services.Core.Outer+Inner" gives the namespace "Services.Core" and the name "Inner"; a name
  // without '.' has an empty namespace.
  const std::string& full = type.fullName_;
  const std::size_t nested = full.rfind('+');
  const std::size_t outerEnd = nested == std::string::npos ? full.size() : full.find('+');
  // The last '.' before the first '+' ends the namespace. The test for 0 keeps outerEnd - 1 from
  // wrapping around on an empty name.
  const std::size_t dot = full.rfind('.', outerEnd == 0 ? 0 : outerEnd - 1);
  type.namespace_ = dot == std::string::npos ? std::string() : full.substr(0, dot);
  if (nested != std::string::npos) {
    type.name_ = full.substr(nested + 1);
  } else {
    type.name_ = dot == std::string::npos ? full : full.substr(dot + 1);
  }
}

void TypeRegistry::CheckUsage(const TypeInfo& type) {
  const AttributeTargets own = type.IsInterface()   ? AttributeTargets::Interface
                               : type.IsValueType() ? AttributeTargets::Struct
                                                    : AttributeTargets::Class;
  CheckAttributes(type.attributes_, own, type.fullName_);
  for (const FieldInfo& field : type.fields_) {
    CheckAttributes(field.Attributes(), AttributeTargets::Field, type.fullName_ + "." + field.Name());
  }
  for (const MethodInfo& method : type.methods_) {
    CheckAttributes(method.Attributes(), AttributeTargets::Method, type.fullName_ + "." + method.Name());
  }
}

void TypeRegistry::ThrowUndeclared(std::string_view what, std::string_view owner, const std::type_info& cppType) {
  throw std::logic_error("The " + std::string(what) + " " + TypeDisplayName(cppType) + " of " + std::string(owner) +
                         " is not declared (list it before the class).");
}

AssemblyBuilder& AssemblyBuilder::Take(std::unique_ptr<TypeInfo> type, std::optional<std::type_index> genericTag) {
  TypeRegistry::CheckUsage(*type);
  TypeInfo& entered = *type;
  std::lock_guard lock(registry_.mutex_);
  registry_.owned_.push_back(std::move(type));
  try {
    registry_.Enter(entered, genericTag);
  } catch (...) {
    registry_.owned_.pop_back();
    throw;
  }
  // Comes last, so the assembly lists only classes that Enter accepted.
  assembly_->types_.push_back(&entered);
  return *this;
}

// Built at the first call, which runs the System and framework lists while the static is being
// initialized. Those lists must not call this function, since entering that initialization again
// is undefined behaviour.
TypeRegistry& ApplicationTypes() {
  static TypeRegistry registry;
  return registry;
}

}  // namespace cairn::types
