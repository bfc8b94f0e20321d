#pragma once
// Declaring a class to the type registry (framework/types/type_registry.h), beside its
// definition. This header is all a class's own header needs: it holds no code.
//
//   class AnalyticsService : public AbstractService, public IService<IAnalyticsBehaviour> {
//    public:
//     CAIRN_TYPE(AnalyticsService, "Services.Analytics.AnalyticsService",
//                types::Base<AbstractService>, types::Interfaces<IService<IAnalyticsBehaviour>>);
//     CAIRN_DESCRIBE(type) {                          // optional
//       type.Attribute(ReferenceServiceAttribute("Analytics", false))
//           .Field("_behaviours", &AnalyticsService::behaviours_, ReferenceBehavioursAttribute({"Firebase"}))
//           .Method("OnEvent", &AnalyticsService::OnEvent, SomeMethodAttribute());
//     }
//     ...
//   };
//
// and one line in the registration list of its layer's assembly (for the framework
// framework/framework_types.cpp): `assembly.Add<AnalyticsService>();`.
//
// - The full name is the namespace and the class, '.'-separated (a nested class joins its outer
//   class with '+'). With the assembly's name it makes the assembly-qualified name that settings
//   store: "Services.Analytics.AnalyticsService, Cairn.Services". It never changes once stored.
// - CAIRN_TYPE declares a class, CAIRN_STRUCT a value type, CAIRN_INTERFACE an interface (a
//   class of pure virtual operations). Abstract classes are found by themselves.
// - types::Base names the one base class the registry should know (declared before), and
//   types::Interfaces the interfaces the class itself adds; what its base has is inherited.
//   Each must be a C++ base of the class (checked when it is registered).
// - CAIRN_DESCRIBE lists what scans read: attributes of the class, marked fields and methods
//   (each with attributes of its own), and static members by name (SmartPath's placeholders).
//   Members may be private: the description is part of the class.
// - A class with a public default constructor gets a factory, so the registry can create it by
//   class.
//
// Generic classes declare themselves once in their template, with their type arguments, and the
// registry makes each instance (IServiceSettings<AnalyticsService>) when it is first named:
//
//   template <class T>
//   class IInjectHandler {
//    public:
//     CAIRN_GENERIC_INTERFACE(IInjectHandler, "Services.Core.IInjectHandler", types::Arguments<T>);
//     CAIRN_DESCRIBE(type) { type.Method("Inject", &IInjectHandler::Inject); }
//     virtual void Inject(std::shared_ptr<T> service) = 0;
//   };
//
// with the definition registered through an instance over types::Open:
// `assembly.AddGeneric<IInjectHandler<types::Open>>();`. An instance's full name follows the
// definition's, "Services.Core.IInjectHandler`1[[Services.Time.TimeService, Cairn.Services]]".
//
// An attribute is any declared class; `static constexpr types::AttributeUsage CairnAttributeUsage`
// in it says where it may stand, whether more than one may stand on one target and whether
// subclasses inherit it (by default: anywhere, once, inherited).

#include <cstdint>
#include <string_view>

namespace cairn::types {

template <class B>
struct Base {};
template <class... I>
struct Interfaces {};
template <class... A>
struct Arguments {};
// What a declaration says besides its names.
template <class... P>
struct Parts {};

// Stands for a type parameter when a generic definition is registered.
struct Open {};

// Names a class's own description, so that a subclass never runs its base's.
template <class T>
struct Tag {};
template <template <class...> class G>
struct GenericTag {};

enum class TypeKind : std::uint8_t { Class, Struct, Interface };

enum class Access : std::uint8_t { Public, Protected, Private };

// Where an attribute may stand (a mask).
enum class AttributeTargets : std::uint8_t {
  Class = 1,
  Struct = 2,
  Interface = 4,
  Field = 8,
  Method = 16,
  All = 31,
};
constexpr AttributeTargets operator|(AttributeTargets a, AttributeTargets b) {
  return static_cast<AttributeTargets>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasTarget(AttributeTargets mask, AttributeTargets target) {
  return (static_cast<std::uint8_t>(mask) & static_cast<std::uint8_t>(target)) != 0;
}

struct AttributeUsage {
  AttributeTargets Targets = AttributeTargets::All;
  bool AllowMultiple = false;
  bool Inherited = true;
};

}  // namespace cairn::types

#define CAIRN_DECLARE_TYPE_(Self, FullName, Kind, ...)                                       \
  using CairnTypeSelf = Self;                                                                \
  using CairnTypeParts = ::cairn::types::Parts<__VA_ARGS__>;                                 \
  static constexpr ::cairn::types::TypeKind CairnTypeKind = ::cairn::types::TypeKind::Kind; \
  static constexpr ::std::string_view CairnTypeName = FullName

#define CAIRN_TYPE(Self, FullName, ...) CAIRN_DECLARE_TYPE_(Self, FullName, Class, __VA_ARGS__)
#define CAIRN_STRUCT(Self, FullName, ...) CAIRN_DECLARE_TYPE_(Self, FullName, Struct, __VA_ARGS__)
#define CAIRN_INTERFACE(Self, FullName, ...) CAIRN_DECLARE_TYPE_(Self, FullName, Interface, __VA_ARGS__)

// The full name is the definition's, without the arity; the parts hold types::Arguments.
#define CAIRN_GENERIC_TYPE(Template, FullName, ...)        \
  CAIRN_DECLARE_TYPE_(Template, FullName, Class, __VA_ARGS__); \
  using CairnGenericSelf = Template;                                  \
  using CairnGenericDefinition = ::cairn::types::GenericTag<Template>
#define CAIRN_GENERIC_STRUCT(Template, FullName, ...)       \
  CAIRN_DECLARE_TYPE_(Template, FullName, Struct, __VA_ARGS__); \
  using CairnGenericSelf = Template;                                  \
  using CairnGenericDefinition = ::cairn::types::GenericTag<Template>
#define CAIRN_GENERIC_INTERFACE(Template, FullName, ...)       \
  CAIRN_DECLARE_TYPE_(Template, FullName, Interface, __VA_ARGS__); \
  using CairnGenericSelf = Template;                                  \
  using CairnGenericDefinition = ::cairn::types::GenericTag<Template>

// The class's description; `type` is its describer (TypeDescriber in type_registry.h).
#define CAIRN_DESCRIBE(type) static void CairnDescribe(::cairn::types::Tag<CairnTypeSelf>, auto& type)
