#pragma once
// Scans of the application's classes for the services layer, over the application's type
// registry: every class by assembly, the classes derived from one or carrying an attribute, and
// one new object of every concrete class derived from a base.
//
//   for (types::Type service : TypeExtension::GetTypesDerivedFrom<IService<>>()) ...
//   std::vector<std::shared_ptr<IAnalyticsBehaviour>> behaviours;
//   ServiceFabric::CreateAllInherited(behaviours);      // one of each concrete behaviour class
//
// The class lists are read once and kept; an assembly installed later makes them be read again
// at the next scan. The caches of ServiceTypesCache belong to the main thread.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/command_errors.h"
#include "core/hashing/comparer_not_found_error.h"
#include "framework/services/dictionary_cache.h"
#include "framework/services/service_attributes.h"
#include "framework/types/type_registry.h"

namespace cairn {

struct TypeExtension {
  using AssemblyTypes = std::vector<std::pair<const types::AssemblyInfo*, std::vector<types::Type>>>;

  // Each assembly with its classes, in the registry's order.
  static const AssemblyTypes& Types();
  // The classes of all of them, in that order.
  static const std::vector<types::Type>& AllTypes();
  static std::vector<const types::AssemblyInfo*> AllAssemblies();
  // Throws KeyNotFoundError for an assembly that is not installed.
  static const std::vector<types::Type>& GetAllTypes(const types::AssemblyInfo& assembly);

  // The classes that baseType is assignable from, baseType itself excluded (interfaces,
  // abstract classes and generic definitions included).
  static std::vector<types::Type> GetTypesDerivedFrom(types::Type baseType);
  template <class T>
  static std::vector<types::Type> GetTypesDerivedFrom() {
    return GetTypesDerivedFrom(types::TypeOf<T>());
  }
  // The classes that carry or inherit the attribute.
  static std::vector<types::Type> GetTypesWithAttribute(types::Type attributeType);
  template <class A>
  static std::vector<types::Type> GetTypesWithAttribute() {
    return GetTypesWithAttribute(types::TypeOf<A>());
  }
  // The classes with a marked method of their own (any access) or of a base class (not a
  // private one) that carries attribute A.
  static std::vector<types::Type> GetTypesWithMethodAttribute(types::Type attributeType);
  template <class A>
  static std::vector<types::Type> GetTypesWithMethodAttribute() {
    return GetTypesWithMethodAttribute(types::TypeOf<A>());
  }
};

struct BaseExtension {
  // The assembly's classes (the registry's lists cannot fail to read).
  static std::vector<types::Type> GetTypesSafe(const types::AssemblyInfo& assembly) { return assembly.Types(); }
  template <class K, class V>
  static void Deconstruct(const std::pair<K, V>& pair, K& key, V& value) {
    key = pair.first;
    value = pair.second;
  }
};

// The instance maker: a new object of a class as a T, made once per T and kept. A class
// without a default constructor fails with types::MissingConstructorError, an error of its
// constructor passes through, an object that is no T fails with InvalidCastError naming both.
template <class T>
const std::function<std::shared_ptr<T>(types::Type)>& InstanceMaker() {
  static const std::function<std::shared_ptr<T>(types::Type)> maker = [](types::Type type) -> std::shared_ptr<T> {
    const types::Object made = type->CreateInstance();
    if (!made) return nullptr;
    if (std::shared_ptr<T> typed = made.template As<T>()) return typed;
    const types::Type target = types::TypeOf<T>();
    throw InvalidCastError("Unable to cast object of type '" + made.GetType()->FullName() + "' to type '" +
                           (target != nullptr ? target->FullName() : TypeDisplayName(typeid(T))) + "'.");
  };
  return maker;
}

// Creates one object of every concrete class derived from a base: assignable to it (the base
// itself included when concrete), not abstract and not generic, through its default
// constructor; a qualifying class without one makes the call fail with
// types::MissingConstructorError.
struct ServiceFabric {
  // The objects of one assembly's classes, made anew on every walk. T is types::Object or a
  // shared pointer to the base.
  template <class T>
  class Created {
   public:
    Created(const types::AssemblyInfo& assembly, types::Type base) : assembly_(&assembly), base_(base) {}

    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = T;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = T;

      iterator(const Created* owner, std::size_t index) : owner_(owner), index_(owner->Skip(index)) {}
      T operator*() const { return owner_->Make(index_); }
      iterator& operator++() {
        index_ = owner_->Skip(index_ + 1);
        return *this;
      }
      bool operator==(const iterator& other) const { return index_ == other.index_; }

     private:
      const Created* owner_;
      std::size_t index_;
    };

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, assembly_->Types().size()); }

   private:
    std::size_t Skip(std::size_t index) const {
      const auto& listed = assembly_->Types();
      while (index < listed.size() && !Qualifies(base_, listed[index])) ++index;
      return index;
    }
    T Make(std::size_t index) const {
      if constexpr (std::is_same_v<T, types::Object>) {
        return assembly_->Types()[index]->CreateInstance();
      } else {
        return InstanceMaker<typename T::element_type>()(assembly_->Types()[index]);
      }
    }

    const types::AssemblyInfo* assembly_;
    types::Type base_;
  };

  static bool Qualifies(types::Type base, types::Type type) {
    return base != nullptr && base->IsAssignableFrom(type) && !type->IsAbstract() && !type->IsGenericType();
  }

  static Created<types::Object> CreateAllInherited(const types::AssemblyInfo& assembly, types::Type type) {
    return Created<types::Object>(assembly, type);
  }
  static std::vector<types::Object>& CreateAllInherited(types::Type type, std::vector<types::Object>& buffer) {
    for (const types::AssemblyInfo* assembly : TypeExtension::AllAssemblies()) {
      for (types::Object made : CreateAllInherited(*assembly, type)) buffer.push_back(std::move(made));
    }
    return buffer;
  }
  static std::vector<types::Object> CreateAllInherited(types::Type type) {
    std::vector<types::Object> made;
    CreateAllInherited(type, made);
    return made;
  }

  template <class T>
  static Created<std::shared_ptr<T>> CreateAllInherited(const types::AssemblyInfo& assembly) {
    return Created<std::shared_ptr<T>>(assembly, types::TypeOf<T>());
  }
  template <class T>
  static std::vector<std::shared_ptr<T>>& CreateAllInherited(std::vector<std::shared_ptr<T>>& buffer) {
    for (const types::AssemblyInfo* assembly : TypeExtension::AllAssemblies()) CreateAllInherited<T>(*assembly, buffer);
    return buffer;
  }
  template <class T>
  static std::vector<std::shared_ptr<T>>& CreateAllInherited(const types::AssemblyInfo& assembly,
                                                             std::vector<std::shared_ptr<T>>& buffer) {
    for (std::shared_ptr<T> made : CreateAllInherited<T>(assembly)) buffer.push_back(std::move(made));
    return buffer;
  }
};

// Memo tables of type queries, kept for the whole run.
struct ServiceTypesCache {
  // A class's ReferenceServiceAttribute, or null.
  static DictionaryCache<types::Type, const ReferenceServiceAttribute*>& AttributesCache();
  // The class an assembly-qualified name resolves to, or null.
  static DictionaryCache<std::string, types::Type>& TypesCache();
};

}  // namespace cairn
