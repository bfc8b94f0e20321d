#pragma once
// The type registry: the application's classes as the framework scans them. C++ has no
// reflection, so what the framework asks of a class (its names, its assembly, base class and
// interfaces, attributes, marked fields and methods, static members by name, and a factory for its
// default constructor) is declared once beside the class (type_declaration.h) and listed once in
// its assembly's registration list. Nothing registers itself from a static initialiser.
//
// Assemblies are the modules that define classes, one per layer, walked in a fixed order: the
// system's few value types, the framework, the services, the client, the tools, then test
// assemblies (by slot, then by name). A registry always holds the system's and the framework's;
// the layers above install theirs at start-up, before they are scanned:
//
//   types::ApplicationTypes().Install(types::AssemblySlot::Client, "Cairn.Client", &DeclareClientTypes);
//
// Queries:
//
//   types::Type t = types::TypeOf<AnalyticsService>();          // null for an undeclared class
//   types::ApplicationTypes().Resolve("Services.Analytics.AnalyticsService, Cairn.Services");
//   t->Interfaces();  t->BaseType();  t->GetCustomAttribute<ReferenceServiceAttribute>();
//   types::Object made = t->CreateInstance();                   // the new object, by class
//   std::shared_ptr<IService<>> service = made.As<IService<>>();  // null when it is no service
//   for (types::Type each : TypeExtension::GetTypesDerivedFrom<IService<>>()) ...  // all implementers
//
// A Type is a pointer that stays valid as long as its registry; the process's registry
// (ApplicationTypes()) lives as long as the process. Generic instances are made the first time
// they are named (as an interface of a registered class, or by Of<T>()), and are not listed
// among their assembly's classes. An object's run-time class is found through its C++ dynamic
// type, so an object seen through an interface is still known by its own class when that class
// is declared.
//
// Registration is checked: a class, a full name or an assembly name given twice, an undeclared
// base, interface or attribute class, or an attribute where its usage forbids it fails the whole
// install with std::logic_error naming what is wrong, and the registry stays as it was.
// Every operation may be called from any thread.

#include <any>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/types/type_declaration.h"

namespace cairn::engine {
class EngineObject;
}  // namespace cairn::engine

namespace cairn::types {

class TypeInfo;
class TypeRegistry;
class AssemblyBuilder;
template <class T>
class TypeDescriber;
using Type = const TypeInfo*;

// The fixed order of the assemblies (the layers, lowest first).
enum class AssemblySlot : std::uint8_t { System, Framework, Services, Client, Tools, Tests };

// A type-free handle on an object of a declared class: the address of its most derived part and
// its run-time class. It shares ownership when made from a shared pointer; made from a reference
// it does not, and the owner keeps the object alive.
class Object {
 public:
  Object() = default;
  Object(std::shared_ptr<void> address, Type type) : address_(std::move(address)), type_(type) {}

  Type GetType() const noexcept { return type_; }
  void* Address() const noexcept { return address_.get(); }
  const std::shared_ptr<void>& Shared() const noexcept { return address_; }
  explicit operator bool() const noexcept { return address_.get() != nullptr; }

  // The object as a T (its class, a base class or an interface), sharing its ownership; null
  // when it is none or T is not declared.
  template <class T>
  std::shared_ptr<T> As() const;
  bool Is(Type type) const;

  friend bool operator==(const Object& a, const Object& b) noexcept { return a.Address() == b.Address(); }

 private:
  std::shared_ptr<void> address_;
  Type type_ = nullptr;
};

// One attribute on a class, field or method: an object of its attribute class.
class AttributeValue {
 public:
  AttributeValue(Type type, std::shared_ptr<const void> value) : type_(type), value_(std::move(value)) {}
  Type AttributeType() const noexcept { return type_; }
  const void* Address() const noexcept { return value_.get(); }
  // The attribute as an A (its class or a base class of it); null when it is none.
  template <class A>
  const A* As() const;

 private:
  Type type_;
  std::shared_ptr<const void> value_;
};

// Static members that path templates name; a getter answers the value as text, or none for a
// null value. A property without a getter (write-only) is listed empty.
using StaticGetter = std::function<std::optional<std::string>()>;
struct StaticMembers {
  std::map<std::string, StaticGetter, std::less<>> Properties;
  std::map<std::string, StaticGetter, std::less<>> Methods;  // without parameters
};

// A marked field of a class.
class FieldInfo {
 public:
  const std::string& Name() const noexcept { return name_; }
  Type DeclaringType() const noexcept { return declaringType_; }
  // The declared type; for a pointer or shared pointer the type it points at. Null when the
  // registry does not know it.
  Type FieldType() const noexcept { return fieldType_; }
  // A list member (std::vector<X>) stands for an array: it is one, and X is its element type
  // (null when the registry does not know X).
  bool IsArray() const noexcept { return resolveElement_ != nullptr; }
  Type ElementType() const;
  types::Access GetAccess() const noexcept { return access_; }
  const std::vector<AttributeValue>& Attributes() const noexcept { return attributes_; }
  template <class A>
  const A* GetAttribute() const;

  // The field's value in target (a copy; empty for a value that cannot be copied). Throws
  // std::invalid_argument when target is no object of the declaring class.
  std::any GetValue(const Object& target) const;
  // The field's value as an object: what a pointer field points at (none for a null pointer),
  // else the member itself. Throws as GetValue.
  Object GetObject(const Object& target) const;
  // Sets the field; value must hold the field's own C++ type. Throws std::invalid_argument for a
  // target as above or a value of another type.
  void SetValue(const Object& target, const std::any& value) const;

  // "<field type's full name> <name>".
  std::string ToString() const;

 private:
  template <class T>
  friend class TypeDescriber;
  friend class TypeRegistry;
  void* Member(const Object& target) const;

  std::string name_;
  Type declaringType_ = nullptr;
  Type fieldType_ = nullptr;
  types::Access access_ = types::Access::Public;
  std::vector<AttributeValue> attributes_;
  // On the declaring class's part of an object.
  std::function<std::any(const void* self)> get_;
  std::function<Object(void* self)> object_;
  std::function<void(void* self, const std::any& value)> set_;
  Type (*resolveType_)(const TypeRegistry& registry) = nullptr;  // again once its class is entered
  Type (*resolveElement_)(const TypeRegistry& registry) = nullptr;
};

// A marked method of a class.
class MethodInfo {
 public:
  const std::string& Name() const noexcept { return name_; }
  Type DeclaringType() const noexcept { return declaringType_; }
  types::Access GetAccess() const noexcept { return access_; }
  std::size_t ParameterCount() const noexcept { return parameterCount_; }
  const std::vector<AttributeValue>& Attributes() const noexcept { return attributes_; }
  template <class A>
  const A* GetAttribute() const;

  // Calls the method on target with the arguments (each an object, or none for a null
  // pointer). Throws std::invalid_argument for a target that is no object of the declaring
  // class, a wrong number of arguments, or an argument of the wrong class; the method's own
  // failure passes to the caller.
  void Invoke(const Object& target, std::span<const Object> arguments) const;

 private:
  template <class T>
  friend class TypeDescriber;

  std::string name_;
  Type declaringType_ = nullptr;
  types::Access access_ = types::Access::Public;
  std::size_t parameterCount_ = 0;
  std::vector<AttributeValue> attributes_;
  std::function<void(void* self, std::span<const Object> arguments)> invoke_;
};

// Raised for a class that cannot be made: it has no public default constructor.
class MissingConstructorError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class AssemblyInfo {
 public:
  const std::string& Name() const noexcept { return name_; }
  AssemblySlot Slot() const noexcept { return slot_; }
  // Its classes in registration order (generic definitions included, instances not).
  const std::vector<Type>& Types() const noexcept { return types_; }
  std::string ToString() const { return name_; }

 private:
  friend class TypeRegistry;
  friend class AssemblyBuilder;
  AssemblyInfo(std::string name, AssemblySlot slot) : name_(std::move(name)), slot_(slot) {}

  std::string name_;
  AssemblySlot slot_;
  std::vector<Type> types_;
  void (*declare_)(AssemblyBuilder&) = nullptr;
};

class TypeInfo {
 public:
  // "ServicesManager"; a generic definition or instance "IServiceSettings`1"; a nested class its
  // own name.
  const std::string& Name() const noexcept { return name_; }
  const std::string& Namespace() const noexcept { return namespace_; }
  const std::string& FullName() const noexcept { return fullName_; }
  // The full name, ", " and the assembly's name.
  const std::string& AssemblyQualifiedName() const noexcept { return assemblyQualifiedName_; }
  const AssemblyInfo& Assembly() const noexcept { return *assembly_; }
  const TypeRegistry& Registry() const noexcept { return *registry_; }

  TypeKind Kind() const noexcept { return kind_; }
  bool IsInterface() const noexcept { return kind_ == TypeKind::Interface; }
  bool IsValueType() const noexcept { return kind_ == TypeKind::Struct; }
  bool IsClass() const noexcept { return kind_ == TypeKind::Class; }
  // Interfaces count as abstract.
  bool IsAbstract() const noexcept { return abstract_; }
  bool IsGenericTypeDefinition() const noexcept { return genericDefinition_ == this; }
  // A definition or an instance.
  bool IsGenericType() const noexcept { return genericDefinition_ != nullptr; }

  // The base class, or null (interfaces and classes without a declared base).
  Type BaseType() const noexcept { return base_; }
  // Every interface the class implements: its own, each followed by what that interface
  // extends, then its base class's, without repeats.
  const std::vector<Type>& Interfaces() const noexcept { return interfaces_; }
  // The definition of a generic instance or definition, else null.
  Type GenericTypeDefinition() const noexcept { return genericDefinition_; }
  // The instance's type arguments (empty for a definition and for other classes).
  const std::vector<Type>& GenericTypeArguments() const noexcept { return genericArguments_; }

  // other is this class, derives from it or implements it. False for null.
  bool IsAssignableFrom(Type other) const noexcept;
  // This class derives from other (itself excluded).
  bool IsSubclassOf(Type other) const noexcept;
  bool IsInstanceOfType(const Object& object) const noexcept { return IsAssignableFrom(object.GetType()); }

  const std::vector<AttributeValue>& DeclaredAttributes() const noexcept { return attributes_; }
  // The attributes that are an attributeType (or derive from it): the class's own, and with
  // inherit those its base classes pass on (attributes whose usage says inherited; one that
  // allows a single use per target only when the nearer classes have none of its class).
  std::vector<AttributeValue> GetCustomAttributes(Type attributeType, bool inherit = true) const;
  bool IsDefined(Type attributeType, bool inherit = true) const;
  template <class A>
  const A* GetCustomAttribute(bool inherit = true) const;
  const AttributeUsage& Usage() const noexcept { return usage_; }

  const std::vector<FieldInfo>& DeclaredFields() const noexcept { return fields_; }
  // The field of that name of this class, else of its base classes (nearest first).
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<MethodInfo>& DeclaredMethods() const noexcept { return methods_; }
  // A method of this class's own of that name (any access), or null.
  const MethodInfo* FindDeclaredMethod(std::string_view name) const;
  const StaticMembers& Statics() const noexcept { return statics_; }

  // Its objects are the engine's (scene components, assets held by the engine): made by the
  // engine, never by class.
  bool IsEngineObject() const noexcept { return engineObject_; }

  bool HasDefaultConstructor() const noexcept { return factory_ != nullptr; }
  // A new object of the class. Throws MissingConstructorError for a class without a public
  // default constructor (abstract classes and interfaces included).
  Object CreateInstance() const;

  // The address of target's part as an object of that class (this class, a base class or an
  // interface) given the address of an object of this class; null when it is none.
  void* CastTo(void* address, Type target) const noexcept;

  std::string ToString() const { return fullName_; }

 private:
  friend class TypeRegistry;
  friend class AssemblyBuilder;
  template <class T>
  friend class TypeDescriber;

  struct Upcast {
    Type Target;
    void* (*Cast)(void*);
  };

  std::string name_;
  std::string namespace_;
  std::string fullName_;
  std::string assemblyQualifiedName_;
  const AssemblyInfo* assembly_ = nullptr;
  const TypeRegistry* registry_ = nullptr;
  std::type_index cppType_ = typeid(void);
  const std::type_info* cppInfo_ = &typeid(void);
  TypeKind kind_ = TypeKind::Class;
  bool abstract_ = false;
  bool engineObject_ = false;
  Type base_ = nullptr;
  std::vector<Type> ownInterfaces_;
  std::vector<Type> interfaces_;
  std::vector<Upcast> upcasts_;
  Type genericDefinition_ = nullptr;
  std::vector<Type> genericArguments_;
  std::vector<AttributeValue> attributes_;
  AttributeUsage usage_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  StaticMembers statics_;
  std::shared_ptr<void> (*factory_)() = nullptr;
};

namespace detail {

template <class P>
struct BasePart {
  using type = void;
};
template <class B>
struct BasePart<Base<B>> {
  using type = B;
};
template <class... P>
struct FirstBase {
  using type = void;
};
template <class P, class... Rest>
struct FirstBase<P, Rest...> {
  using type = std::conditional_t<std::is_void_v<typename BasePart<P>::type>, typename FirstBase<Rest...>::type,
                                  typename BasePart<P>::type>;
};

template <class P>
struct InterfacesPart {
  template <class F>
  static void Each(F&&) {}
};
template <class... I>
struct InterfacesPart<Interfaces<I...>> {
  template <class F>
  static void Each(F&& f) {
    (f(Tag<I>{}), ...);
  }
};
template <class P>
struct ArgumentsPart {
  static constexpr std::size_t Count = 0;
  template <class F>
  static void Each(F&&) {}
};
template <class... A>
struct ArgumentsPart<Arguments<A...>> {
  static constexpr std::size_t Count = sizeof...(A);
  template <class F>
  static void Each(F&& f) {
    (f(Tag<A>{}), ...);
  }
};

template <class PartsList>
struct PartsOf;
template <class... P>
struct PartsOf<Parts<P...>> {
  using BaseType = typename FirstBase<P...>::type;
  static constexpr std::size_t ArgumentCount = (ArgumentsPart<P>::Count + ... + 0);
  template <class F>
  static void EachInterface(F&& f) {
    (InterfacesPart<P>::Each(f), ...);
  }
  template <class F>
  static void EachArgument(F&& f) {
    (ArgumentsPart<P>::Each(f), ...);
  }
};

template <class T>
concept Declared = requires { typename T::CairnTypeSelf; } && std::is_same_v<typename T::CairnTypeSelf, T>;
template <class T>
concept GenericDeclared = Declared<T> && requires { typename T::CairnGenericSelf; } &&
                          std::is_same_v<typename T::CairnGenericSelf, T>;

template <class T>
constexpr AttributeUsage UsageOf() {
  if constexpr (requires { T::CairnAttributeUsage; }) {
    return T::CairnAttributeUsage;
  } else {
    return AttributeUsage{};
  }
}

// What a member or a parameter holds, as the registry sees it: a pointer's or shared pointer's
// class, else nothing.
template <class M>
struct MemberShape {
  using Pointee = void;
};
template <class X>
struct MemberShape<std::shared_ptr<X>> {
  using Pointee = X;
};
template <class X>
struct MemberShape<X*> {
  using Pointee = X;
};

template <class M>
struct ArrayShape {
  using Element = void;
};
template <class X, class A>
struct ArrayShape<std::vector<X, A>> {
  using Element = X;
};

std::string DescribeTarget(const Object& target);
[[noreturn]] void ThrowNotDeclaringClass(const std::string& member, Type declaring, const Object& target);
[[noreturn]] void ThrowWrongArgument(const std::string& method, std::size_t index, Type expected, const Object& given);

}  // namespace detail

class TypeRegistry {
 public:
  using Declare = void (*)(AssemblyBuilder& assembly);

  // A registry with the system's and the framework's assemblies.
  TypeRegistry();
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // Adds the assembly that declare fills, at its place in the order. Installing the same name
  // with the same list again does nothing; another list under a name in use fails.
  const AssemblyInfo& Install(AssemblySlot slot, std::string name, Declare declare);

  // In the fixed order.
  std::vector<const AssemblyInfo*> Assemblies() const;
  const AssemblyInfo* FindAssembly(std::string_view name) const;
  // Changes whenever an assembly is added, so caches of scans know to look again.
  std::uint64_t Generation() const;

  // The declared class T, or null. A generic instance is made on first ask when its definition
  // and arguments are declared.
  template <class T>
  Type Of() const;
  Type Find(std::type_index cppType) const;
  // A generic definition by its template.
  template <template <class...> class G>
  Type GenericDefinition() const {
    return FindGeneric(typeid(GenericTag<G>));
  }
  // The class of an assembly-qualified name ("Full.Name, Assembly", anything after a further
  // comma ignored), or of a bare full name (the first in assembly order); null when there is
  // none, including generic instances not made yet. Throws std::invalid_argument for a
  // malformed name: empty, or with unbalanced brackets.
  Type Resolve(std::string_view name) const;

  // The run-time class of an object as declared here; null when it is not declared.
  template <class T>
  Type RuntimeTypeOf(const T& object) const;
  // A handle on an object of a declared class, sharing its ownership.
  template <class T>
  Object ObjectOf(const std::shared_ptr<T>& object) const;
  // One that only refers to it: the owner keeps it alive.
  template <class T>
  Object ObjectRef(T& object) const;

 private:
  friend class AssemblyBuilder;
  template <class T>
  friend class TypeDescriber;

  struct Session;

  Type FindGeneric(std::type_index tag) const;
  template <class T>
  Type MakeInstance() const;
  template <class T>
  std::unique_ptr<TypeInfo> Build(const AssemblyInfo& assembly, std::string fullName, TypeKind kind) const;
  // Names and indexes a built class, then finds the field types that name it; throws for a
  // class or a name given twice.
  void Enter(TypeInfo& type, std::optional<std::type_index> genericTag) const;
  void ComputeInterfaces(TypeInfo& type) const;
  static void SplitName(TypeInfo& type);
  static void CheckUsage(const TypeInfo& type);
  const AssemblyInfo* FindAssemblyLocked(std::string_view name) const;
  [[noreturn]] static void ThrowUndeclared(std::string_view what, std::string_view owner, const std::type_info& cppType);

  mutable std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<AssemblyInfo>> assemblies_;  // in the fixed order
  mutable std::unordered_map<std::type_index, TypeInfo*> byCpp_;
  mutable std::unordered_map<std::type_index, TypeInfo*> generics_;  // by GenericTag
  mutable std::unordered_map<std::string, TypeInfo*> byName_;       // by assembly-qualified name
  mutable std::deque<std::unique_ptr<TypeInfo>> owned_;              // every class, in order made
  mutable Session* session_ = nullptr;                               // the install under way
  std::uint64_t generation_ = 0;
};

// The process's registry.
TypeRegistry& ApplicationTypes();

template <class T>
Type TypeOf() {
  return ApplicationTypes().Of<T>();
}
// The registry a describer works for, for attributes that name a class.
template <class T, class Describer>
Type TypeOf(const Describer& describer) {
  return describer.Registry().template Of<T>();
}
template <class T>
Object ObjectOf(const std::shared_ptr<T>& object) {
  return ApplicationTypes().ObjectOf(object);
}
template <class T>
Object ObjectRef(T& object) {
  return ApplicationTypes().ObjectRef(object);
}

// Fills one assembly: one line per class, in the order they are to be listed.
class AssemblyBuilder {
 public:
  template <class T>
  AssemblyBuilder& Add() {
    static_assert(detail::Declared<T>, "declare the class with CAIRN_TYPE, CAIRN_STRUCT or CAIRN_INTERFACE in it");
    static_assert(!detail::GenericDeclared<T>, "generic classes are registered with AddGeneric");
    return Take(registry_.Build<T>(*assembly_, std::string(T::CairnTypeName), T::CairnTypeKind), std::nullopt);
  }
  // A generic definition, through its instance over types::Open.
  template <class T>
  AssemblyBuilder& AddGeneric();
  // A class whose definition cannot carry a declaration (the system's value types).
  template <class T>
  AssemblyBuilder& AddForeign(std::string fullName, TypeKind kind) {
    return Take(registry_.Build<T>(*assembly_, std::move(fullName), kind), std::nullopt);
  }

  const AssemblyInfo& Assembly() const noexcept { return *assembly_; }
  const TypeRegistry& Registry() const noexcept { return registry_; }

 private:
  friend class TypeRegistry;
  AssemblyBuilder(TypeRegistry& registry, AssemblyInfo& assembly) : registry_(registry), assembly_(&assembly) {}
  AssemblyBuilder& Take(std::unique_ptr<TypeInfo> type, std::optional<std::type_index> genericTag);

  TypeRegistry& registry_;
  AssemblyInfo* assembly_;
};

// What CAIRN_DESCRIBE's `type` offers.
template <class T>
class TypeDescriber {
 public:
  TypeDescriber(const TypeRegistry& registry, TypeInfo& type) : registry_(registry), type_(type) {}

  const TypeRegistry& Registry() const noexcept { return registry_; }

  template <class A>
  TypeDescriber& Attribute(A attribute) {
    type_.attributes_.push_back(MakeAttribute(std::move(attribute)));
    return *this;
  }

  template <class M, class C, class... A>
  TypeDescriber& Field(std::string name, M C::*member, A... attributes) {
    return Field(types::Access::Public, std::move(name), member, std::move(attributes)...);
  }
  template <class M, class C, class... A>
  TypeDescriber& Field(types::Access access, std::string name, M C::*member, A... attributes);

  template <class F, class... A>
    requires std::is_member_function_pointer_v<F>
  TypeDescriber& Method(std::string name, F method, A... attributes) {
    return Method(types::Access::Public, std::move(name), method, std::move(attributes)...);
  }
  template <class F, class... A>
    requires std::is_member_function_pointer_v<F>
  TypeDescriber& Method(types::Access access, std::string name, F method, A... attributes);

  TypeDescriber& StaticProperty(std::string name, StaticGetter getter) {
    type_.statics_.Properties.insert_or_assign(std::move(name), std::move(getter));
    return *this;
  }
  TypeDescriber& StaticMethod(std::string name, StaticGetter method) {
    type_.statics_.Methods.insert_or_assign(std::move(name), std::move(method));
    return *this;
  }

 private:
  template <class A>
  AttributeValue MakeAttribute(A attribute) const {
    const Type attributeType = registry_.Of<A>();
    if (attributeType == nullptr) TypeRegistry::ThrowUndeclared("attribute class", type_.fullName_, typeid(A));
    return AttributeValue(attributeType, std::make_shared<const A>(std::move(attribute)));
  }
  template <class R, class C, class... P>
  void Bind(MethodInfo& info, R (C::*method)(P...));
  template <class R, class C, class... P>
  void Bind(MethodInfo& info, R (C::*method)(P...) const);

  const TypeRegistry& registry_;
  TypeInfo& type_;
};

// ---- templates ----

template <class T>
std::shared_ptr<T> Object::As() const {
  if (!*this || type_ == nullptr) return nullptr;
  const Type target = type_->Registry().Of<T>();
  if (target == nullptr) return nullptr;
  void* part = type_->CastTo(address_.get(), target);
  if (part == nullptr) return nullptr;
  return std::shared_ptr<T>(address_, static_cast<T*>(part));
}

inline bool Object::Is(Type type) const { return type != nullptr && type->IsAssignableFrom(type_); }

template <class A>
const A* AttributeValue::As() const {
  if (type_ == nullptr) return nullptr;
  const Type target = type_->Registry().Of<A>();
  if (target == nullptr) return nullptr;
  return static_cast<const A*>(type_->CastTo(const_cast<void*>(value_.get()), target));
}

namespace detail {
template <class A>
const A* FirstAttribute(const std::vector<AttributeValue>& attributes) {
  for (const AttributeValue& a : attributes) {
    if (const A* found = a.As<A>()) return found;
  }
  return nullptr;
}
}  // namespace detail

inline Type FieldInfo::ElementType() const {
  return resolveElement_ != nullptr && declaringType_ != nullptr ? resolveElement_(declaringType_->Registry()) : nullptr;
}

template <class A>
const A* FieldInfo::GetAttribute() const {
  return detail::FirstAttribute<A>(attributes_);
}
template <class A>
const A* MethodInfo::GetAttribute() const {
  return detail::FirstAttribute<A>(attributes_);
}
template <class A>
const A* TypeInfo::GetCustomAttribute(bool inherit) const {
  const Type attributeType = registry_->Of<A>();
  if (attributeType == nullptr) return nullptr;
  for (const AttributeValue& a : GetCustomAttributes(attributeType, inherit)) {
    if (const A* found = a.As<A>()) return found;
  }
  return nullptr;
}

template <class T>
Type TypeRegistry::Of() const {
  using U = std::remove_cv_t<T>;
  if (const Type found = Find(std::type_index(typeid(U)))) return found;
  if constexpr (detail::GenericDeclared<U>) {
    return MakeInstance<U>();
  } else {
    return nullptr;
  }
}

template <class T>
Type TypeRegistry::RuntimeTypeOf(const T& object) const {
  if constexpr (std::is_polymorphic_v<T>) {
    return Find(std::type_index(typeid(object)));
  } else {
    return Of<T>();
  }
}

template <class T>
Object TypeRegistry::ObjectOf(const std::shared_ptr<T>& object) const {
  if (!object) return {};
  if constexpr (std::is_polymorphic_v<T>) {
    if (const Type runtime = Find(std::type_index(typeid(*object)))) {
      void* whole = dynamic_cast<void*>(const_cast<std::remove_cv_t<T>*>(object.get()));
      return Object(std::shared_ptr<void>(object, whole), runtime);
    }
  }
  return Object(std::shared_ptr<void>(object, const_cast<std::remove_cv_t<T>*>(object.get())), Of<T>());
}

template <class T>
Object TypeRegistry::ObjectRef(T& object) const {
  return ObjectOf(std::shared_ptr<T>(std::shared_ptr<T>(), &object));
}

template <class T>
Type TypeRegistry::MakeInstance() const {
  std::lock_guard lock(mutex_);
  if (const Type found = Find(std::type_index(typeid(T)))) return found;
  TypeInfo* definition = const_cast<TypeInfo*>(FindGeneric(typeid(typename T::CairnGenericDefinition)));
  if (definition == nullptr) return nullptr;
  std::vector<Type> arguments;
  bool known = true;
  detail::PartsOf<typename T::CairnTypeParts>::EachArgument([&]<class A>(Tag<A>) {
    const Type argument = Of<A>();
    known = known && argument != nullptr;
    arguments.push_back(argument);
  });
  if (!known) return nullptr;
  std::string fullName = definition->fullName_ + "[";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    fullName += (i == 0 ? "[" : ",[") + arguments[i]->AssemblyQualifiedName() + "]";
  }
  fullName += "]";
  std::unique_ptr<TypeInfo> made = Build<T>(definition->Assembly(), std::move(fullName), T::CairnTypeKind);
  made->name_ = definition->name_;
  made->namespace_ = definition->namespace_;
  made->genericDefinition_ = definition;
  made->genericArguments_ = std::move(arguments);
  TypeInfo& entered = *made;
  owned_.push_back(std::move(made));
  try {
    Enter(entered, std::nullopt);
  } catch (...) {
    owned_.pop_back();
    throw;
  }
  return &entered;
}

template <class T>
std::unique_ptr<TypeInfo> TypeRegistry::Build(const AssemblyInfo& assembly, std::string fullName, TypeKind kind) const {
  auto type = std::make_unique<TypeInfo>();
  type->fullName_ = std::move(fullName);
  SplitName(*type);
  type->assemblyQualifiedName_ = type->fullName_ + ", " + assembly.Name();
  type->assembly_ = &assembly;
  type->registry_ = this;
  type->cppType_ = std::type_index(typeid(T));
  type->cppInfo_ = &typeid(T);
  type->kind_ = kind;
  type->abstract_ = kind == TypeKind::Interface || std::is_abstract_v<T>;
  type->engineObject_ = std::is_base_of_v<engine::EngineObject, T>;
  type->usage_ = detail::UsageOf<T>();
  if constexpr (detail::Declared<T>) {
    using Parts = detail::PartsOf<typename T::CairnTypeParts>;
    using B = typename Parts::BaseType;
    if constexpr (!std::is_void_v<B>) {
      static_assert(std::is_base_of_v<B, T>, "a declared base must be a C++ base of the class");
      const Type base = Of<B>();
      if (base == nullptr) ThrowUndeclared("base class", type->fullName_, typeid(B));
      if (base->IsInterface()) {
        throw std::logic_error("The base class " + base->fullName_ + " of " + type->fullName_ +
                               " is an interface; list it among the interfaces.");
      }
      type->base_ = base;
      type->upcasts_.push_back({base, +[](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    }
    Parts::EachInterface([&]<class I>(Tag<I>) {
      static_assert(std::is_base_of_v<I, T>, "a declared interface must be a C++ base of the class");
      const Type added = Of<I>();
      if (added == nullptr) ThrowUndeclared("interface", type->fullName_, typeid(I));
      if (!added->IsInterface()) {
        throw std::logic_error("The interface " + added->fullName_ + " of " + type->fullName_ + " is not an interface.");
      }
      type->ownInterfaces_.push_back(added);
      type->upcasts_.push_back({added, +[](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
    });
  }
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    if (kind != TypeKind::Interface) {
      type->factory_ = +[]() -> std::shared_ptr<void> {
        auto made = std::make_shared<T>();
        return std::shared_ptr<void>(made, static_cast<void*>(made.get()));
      };
    }
  }
  ComputeInterfaces(*type);
  if constexpr (requires(TypeDescriber<T>& d) { T::CairnDescribe(Tag<T>{}, d); }) {
    TypeDescriber<T> describer(*this, *type);
    T::CairnDescribe(Tag<T>{}, describer);
  }
  return type;
}

template <class T>
AssemblyBuilder& AssemblyBuilder::AddGeneric() {
  static_assert(detail::GenericDeclared<T>, "declare the template with CAIRN_GENERIC_TYPE, _STRUCT or _INTERFACE");
  using Parts = detail::PartsOf<typename T::CairnTypeParts>;
  static_assert(Parts::ArgumentCount > 0, "a generic declaration lists its types::Arguments");
  auto type = std::make_unique<TypeInfo>();
  type->fullName_ = std::string(T::CairnTypeName) + "`" + std::to_string(Parts::ArgumentCount);
  TypeRegistry::SplitName(*type);
  type->assemblyQualifiedName_ = type->fullName_ + ", " + assembly_->Name();
  type->assembly_ = assembly_;
  type->registry_ = &registry_;
  type->cppType_ = std::type_index(typeid(T));
  type->cppInfo_ = &typeid(T);
  type->kind_ = T::CairnTypeKind;
  type->abstract_ = true;
  type->genericDefinition_ = type.get();
  return Take(std::move(type), std::type_index(typeid(typename T::CairnGenericDefinition)));
}

template <class T>
template <class M, class C, class... A>
TypeDescriber<T>& TypeDescriber<T>::Field(types::Access access, std::string name, M C::*member, A... attributes) {
  static_assert(std::is_same_v<C, T>, "describe a field in the class that declares it");
  static_assert(!std::is_function_v<M>, "a method is described with Method");
  FieldInfo field;
  field.name_ = std::move(name);
  field.declaringType_ = &type_;
  field.access_ = access;
  using Pointee = typename detail::MemberShape<M>::Pointee;
  using Declared = std::conditional_t<std::is_void_v<Pointee>, M, Pointee>;
  field.resolveType_ = +[](const TypeRegistry& r) { return r.template Of<Declared>(); };
  field.fieldType_ = field.resolveType_(registry_);
  if constexpr (!std::is_void_v<typename detail::ArrayShape<M>::Element>) {
    field.resolveElement_ = +[](const TypeRegistry& r) { return r.template Of<typename detail::ArrayShape<M>::Element>(); };
  }
  const TypeRegistry* registry = &registry_;
  if constexpr (std::is_void_v<Pointee>) {
    field.object_ = [member, registry](void* self) {
      return registry->ObjectRef(static_cast<C*>(self)->*member);
    };
  } else {
    field.object_ = [member, registry](void* self) -> Object {
      const M& value = static_cast<C*>(self)->*member;
      if (value == nullptr) return {};
      if constexpr (std::is_pointer_v<M>) {
        return registry->ObjectRef(*value);
      } else {
        return registry->ObjectOf(value);
      }
    };
  }
  if constexpr (std::is_copy_constructible_v<M>) {
    field.get_ = [member](const void* self) { return std::any(static_cast<const C*>(self)->*member); };
  } else {
    field.get_ = [](const void*) { return std::any(); };
  }
  if constexpr (std::is_copy_assignable_v<M> && std::is_copy_constructible_v<M>) {
    field.set_ = [member](void* self, const std::any& value) {
      const M* given = std::any_cast<M>(&value);
      if (given == nullptr) throw std::invalid_argument("The value is not of the field's type.");
      static_cast<C*>(self)->*member = *given;
    };
  } else {
    field.set_ = [](void*, const std::any&) { throw std::invalid_argument("The field cannot be set."); };
  }
  (field.attributes_.push_back(MakeAttribute(std::move(attributes))), ...);
  type_.fields_.push_back(std::move(field));
  return *this;
}

template <class T>
template <class F, class... A>
  requires std::is_member_function_pointer_v<F>
TypeDescriber<T>& TypeDescriber<T>::Method(types::Access access, std::string name, F method, A... attributes) {
  MethodInfo info;
  info.name_ = std::move(name);
  info.declaringType_ = &type_;
  info.access_ = access;
  (info.attributes_.push_back(MakeAttribute(std::move(attributes))), ...);
  Bind(info, method);
  type_.methods_.push_back(std::move(info));
  return *this;
}

namespace detail {
[[noreturn]] void ThrowArgumentCount(const std::string& method, std::size_t expected, std::size_t given);

template <class P>
P ArgumentAs(const std::string& method, std::size_t index, const TypeRegistry& registry, const Object& given) {
  using X = typename MemberShape<P>::Pointee;
  static_assert(!std::is_void_v<X>, "the registry passes objects as std::shared_ptr<X> or X*");
  if (!given) return P{};
  std::shared_ptr<X> as = given.As<X>();
  if (as == nullptr) ThrowWrongArgument(method, index, registry.Of<X>(), given);
  if constexpr (std::is_pointer_v<P>) {
    return as.get();
  } else {
    return as;
  }
}
}  // namespace detail

template <class T>
template <class R, class C, class... P>
void TypeDescriber<T>::Bind(MethodInfo& info, R (C::*method)(P...)) {
  static_assert(std::is_same_v<C, T>, "describe a method in the class that declares it");
  info.parameterCount_ = sizeof...(P);
  const TypeRegistry* registry = &registry_;
  info.invoke_ = [method, registry, name = info.name_](void* self, std::span<const Object> arguments) {
    if (arguments.size() != sizeof...(P)) detail::ThrowArgumentCount(name, sizeof...(P), arguments.size());
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (static_cast<C*>(self)->*method)(detail::ArgumentAs<std::decay_t<P>>(name, I, *registry, arguments[I])...);
    }(std::index_sequence_for<P...>{});
  };
}

template <class T>
template <class R, class C, class... P>
void TypeDescriber<T>::Bind(MethodInfo& info, R (C::*method)(P...) const) {
  static_assert(std::is_same_v<C, T>, "describe a method in the class that declares it");
  info.parameterCount_ = sizeof...(P);
  const TypeRegistry* registry = &registry_;
  info.invoke_ = [method, registry, name = info.name_](void* self, std::span<const Object> arguments) {
    if (arguments.size() != sizeof...(P)) detail::ThrowArgumentCount(name, sizeof...(P), arguments.size());
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (static_cast<const C*>(self)->*method)(detail::ArgumentAs<std::decay_t<P>>(name, I, *registry, arguments[I])...);
    }(std::index_sequence_for<P...>{});
  };
}

}  // namespace cairn::types
