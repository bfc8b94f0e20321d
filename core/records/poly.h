#pragma once
// Unions: an abstract record whose values are one of several concrete records, each under a
// fixed integer key. The base and every case are declared records; the case list stands once,
// after the cases, in the base's namespace:
//
//   struct ItemPropertyInfo { virtual ~ItemPropertyInfo() = default;
//     CAIRN_RECORD(ItemPropertyInfo, "CommonModules.ItemPropertyInfo", Class); };
//   struct ItemAbilitiesProperty : ItemPropertyInfo { ... };
//   CAIRN_UNION(ItemPropertyInfo, (0, ItemAbilitiesProperty));
//
// A member holding a union value is a Poly<Base>: absent, or owning one concrete value, copied
// deeply. Generic code finds the concrete case by exact type; a value of a type that is not a
// listed case has no case (the formats write it as absent).

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/records/macro_map.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

template <int K, class T>
struct UnionCase {
  static constexpr int Key = K;
  using Type = T;
};

template <class Base, class... Cases>
struct UnionInfo {
  using BaseType = Base;
  static constexpr size_t CaseCount = sizeof...(Cases);
};

#define CAIRN_UNION(Base, ...)                                                                       \
  [[maybe_unused]] constexpr auto CairnUnionInfo(const Base*) {                                      \
    return ::cairn::UnionInfo<Base, CAIRN_PP_MAP_COMMA(CAIRN_UNION_CASE_, __VA_ARGS__)>{};             \
  }
#define CAIRN_UNION_CASE_(pair) CAIRN_UNION_CASE_I_ pair
#define CAIRN_UNION_CASE_I_(key, T) ::cairn::UnionCase<key, T>

template <class B>
concept DeclaredUnion = requires { CairnUnionInfo(static_cast<const B*>(nullptr)); };

template <class B>
using UnionInfoOf = decltype(CairnUnionInfo(static_cast<const B*>(nullptr)));

namespace poly_detail {
template <class Info>
struct Cases;
template <class Base, class... C>
struct Cases<UnionInfo<Base, C...>> {
  // The case of an exact type, or -1. A type has one type_info object in the process but where
  // a library holds a copy of its own: addresses are compared first, and only when none is the
  // type's are the names (a comparison of names cost a string comparison per case passed).
  static int IndexOf(const std::type_info& type) {
    int index = 0;
    if (((&type == &typeid(typename C::Type) || (++index, false)) || ...)) return index;
    index = 0;
    if (((type == typeid(typename C::Type) || (++index, false)) || ...)) return index;
    return -1;
  }
  template <class F>
  static bool Visit(const Base& value, F&& f) {
    const int index = IndexOf(typeid(value));
    int i = 0;
    return (((i++ == index) ? (f(C{}, static_cast<const typename C::Type&>(value)), true) : false) || ...);
  }
  template <class F>
  static bool Visit(Base& value, F&& f) {
    const int index = IndexOf(typeid(value));
    int i = 0;
    return (((i++ == index) ? (f(C{}, static_cast<typename C::Type&>(value)), true) : false) || ...);
  }
  template <class F>
  static bool VisitKey(int key, F&& f) {
    return ((key == C::Key ? (f(C{}), true) : false) || ...);
  }
};
}  // namespace poly_detail

// Calls f(UnionCase<Key, T>{}, concrete) for the case that value's exact type is; false when
// its type is not a listed case.
template <DeclaredUnion Base, class V, class F>
bool VisitUnionCase(V& value, F&& f) {
  return poly_detail::Cases<UnionInfoOf<Base>>::Visit(value, std::forward<F>(f));
}

// Calls f(UnionCase<Key, T>{}) for the case with that key; false when there is none.
template <DeclaredUnion Base, class F>
bool VisitUnionKey(int key, F&& f) {
  return poly_detail::Cases<UnionInfoOf<Base>>::VisitKey(key, std::forward<F>(f));
}

template <class Base>
class Poly {
  static_assert(std::has_virtual_destructor_v<Base>, "a union base needs a virtual destructor");

 public:
  using BaseType = Base;

  Poly() = default;
  Poly(std::nullptr_t) {}
  template <class T>
    requires std::is_base_of_v<Base, std::decay_t<T>>
  Poly(T&& value) : value_(std::make_unique<std::decay_t<T>>(std::forward<T>(value))) {}

  Poly(const Poly& other) : value_(other.value_ ? CloneValue(*other.value_) : nullptr) {}
  Poly(Poly&&) noexcept = default;
  Poly& operator=(const Poly& other) {
    if (this != &other) value_ = other.value_ ? CloneValue(*other.value_) : nullptr;
    return *this;
  }
  Poly& operator=(Poly&&) noexcept = default;

  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *p;
    value_ = std::move(p);
    return ref;
  }
  void Reset() { value_.reset(); }

  explicit operator bool() const { return value_ != nullptr; }
  bool HasValue() const { return value_ != nullptr; }
  Base* Get() { return value_.get(); }
  const Base* Get() const { return value_.get(); }
  Base& operator*() { return *value_; }
  const Base& operator*() const { return *value_; }
  Base* operator->() { return value_.get(); }
  const Base* operator->() const { return value_.get(); }

  template <class T>
  T* As() {
    return dynamic_cast<T*>(value_.get());
  }
  template <class T>
  const T* As() const {
    return dynamic_cast<const T*>(value_.get());
  }

 private:
  static std::unique_ptr<Base> CloneValue(const Base& v) {
    std::unique_ptr<Base> out;
    bool found = VisitUnionCase<Base>(v, [&](auto, const auto& concrete) {
      out = std::make_unique<std::decay_t<decltype(concrete)>>(concrete);
    });
    if (!found) throw std::logic_error(std::string("cannot copy a value that is no case of union ") +
                                       std::string(RecordInfo<Base>::Name));
    return out;
  }

  std::unique_ptr<Base> value_;
};

}  // namespace cairn
