#pragma once
// Settings containers keyed by data assets: IdRelations, a table in which several keys lead to
// one value (which ad unit serves which placements, the least delay of each placement), and
// IdsCollection, a data asset listing data assets that are found by their asset name. Their
// contents are made in the engine's editor (here: in code) and only read at run time.
//
// Lookups are linear scans in stored order that stop at the first match, so when a key stands
// in several elements the earliest wins. A key matches by identity (the same asset), a name
// exactly (ordinal); an empty slot matches nothing. A missing entry gives false and the value
// type's default (none, or 0 for a number).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/asset.h"
#include "framework/types/type_declaration.h"

namespace cairn {

// Marks a field whose editor list is filtered by a property; nothing at run time reads it.
struct IdSearchFilterAttribute {
  CAIRN_TYPE(IdSearchFilterAttribute, "Services.Common.IdSearchFilterAttribute");
  explicit IdSearchFilterAttribute(std::string property) : propertyName(std::move(property)) {}
  std::string propertyName;
};

template <class TKey, class TValue>
class IdRelations {
 public:
  CAIRN_GENERIC_TYPE(IdRelations, "Services.Common.IdRelations", types::Arguments<TKey, TValue>);
  CAIRN_DESCRIBE(type) { type.Field("elements", &IdRelations::elements_); }

  using KeyArray = std::vector<std::shared_ptr<TKey>>;

  class Element {
   public:
    Element() = default;
    // Holds that very array (moved in), not a copy.
    Element(KeyArray keys, TValue value) : keys_(std::move(keys)), value_(std::move(value)) {}

    const KeyArray& Keys() const noexcept { return keys_; }
    const TValue& Value() const noexcept { return value_; }
    // The stored key array itself (changing it changes the element) and the value.
    void Deconstruct(KeyArray*& keys, TValue& value) {
      keys = &keys_;
      value = value_;
    }

   private:
    KeyArray keys_;
    TValue value_{};
  };

  bool TryGetValue(const std::shared_ptr<TKey>& key, TValue& value) const {
    if (key != nullptr) {
      for (const Element& element : elements_) {
        for (const auto& each : element.Keys()) {
          if (each == key) {
            value = element.Value();
            return true;
          }
        }
      }
    }
    value = TValue{};
    return false;
  }
  bool TryGetValue(std::string_view keyName, TValue& value) const {
    for (const Element& element : elements_) {
      for (const auto& each : element.Keys()) {
        if (each != nullptr && each->Name() == keyName) {
          value = element.Value();
          return true;
        }
      }
    }
    value = TValue{};
    return false;
  }
  TValue GetValue(const std::shared_ptr<TKey>& key) const {
    TValue value{};
    TryGetValue(key, value);
    return value;
  }

  // Appends an element, without a test for keys already present; Keys and Values stay as they
  // were taken.
  void Add(KeyArray keys, TValue value) { elements_.emplace_back(std::move(keys), std::move(value)); }

  // The engine's serialisation hooks: nothing before storing; after loading, Keys and Values
  // are taken from the elements.
  void OnBeforeSerialize() {}
  void OnAfterDeserialize() {
    keys_.clear();
    values_.clear();
    for (const Element& element : elements_) {
      keys_.insert(keys_.end(), element.Keys().begin(), element.Keys().end());
      values_.push_back(element.Value());
    }
  }
  // Every key of every element, element by element, and every value, as of the last load.
  const KeyArray& Keys() const noexcept { return keys_; }
  const std::vector<TValue>& Values() const noexcept { return values_; }

  auto begin() { return elements_.begin(); }
  auto end() { return elements_.end(); }
  auto begin() const { return elements_.begin(); }
  auto end() const { return elements_.end(); }

 private:
  std::vector<Element> elements_;
  KeyArray keys_;
  std::vector<TValue> values_;
};

template <class T>
class IdsCollection : public engine::Asset {
 public:
  CAIRN_GENERIC_TYPE(IdsCollection, "Services.Common.IdsCollection", types::Arguments<T>);
  CAIRN_DESCRIBE(type) { type.Field("collection", &IdsCollection::collection_); }
  static constexpr std::string_view collection_Name = "collection";

  // The first item named exactly so; false and none when there is none.
  bool TryGetByName(std::string_view name, std::shared_ptr<T>& id) const {
    for (const auto& item : collection_) {
      if (item != nullptr && item->Name() == name) {
        id = item;
        return true;
      }
    }
    id = nullptr;
    return false;
  }
  void Add(std::shared_ptr<T> item) { collection_.push_back(std::move(item)); }

  auto begin() const { return collection_.begin(); }
  auto end() const { return collection_.end(); }

 protected:
  std::vector<std::shared_ptr<T>> collection_;
};

}  // namespace cairn
