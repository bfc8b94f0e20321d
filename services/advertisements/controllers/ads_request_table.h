#pragma once
// The small tables the advert controllers keep per advert unit. A unit is a request value
// compared with its own equality (for a shared settings record, the record's identity); there
// are only a handful, so the tables are plain lists searched in order. Its text form, used in
// log lines and error texts, is its ToString() (through the pointer, for a pointer); a null
// unit reads "null".

#include <algorithm>
#include <concepts>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cairn::ads {

template <class TRequest>
std::string AdsRequestText(const TRequest& request) {
  if constexpr (requires { request->ToString(); }) {
    return request ? std::string(request->ToString()) : std::string("null");
  } else {
    return std::string(request.ToString());
  }
}

// A refusal of an operation on a unit: the message is the refusal's text, the parameter the
// unit's text.
class AdsArgumentError : public std::invalid_argument {
 public:
  AdsArgumentError(const std::string& message, std::string paramName)
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

// Adding a unit a table already holds.
class AdsDuplicateKeyError : public std::invalid_argument {
 public:
  explicit AdsDuplicateKeyError(const std::string& key)
      : std::invalid_argument("An item with the same key has already been added. Key: " + key) {}
};

template <class TKey, class TValue>
class AdsRequestMap {
 public:
  bool Contains(const TKey& key) const { return Find(key) != entries_.end(); }
  // Null when the table holds no entry for key.
  const TValue* TryGet(const TKey& key) const {
    auto it = Find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  TValue* TryGet(const TKey& key) { return const_cast<TValue*>(std::as_const(*this).TryGet(key)); }
  // AdsDuplicateKeyError when key is held already.
  void Add(const TKey& key, TValue value) {
    if (Contains(key)) throw AdsDuplicateKeyError(AdsRequestText(key));
    entries_.emplace_back(key, std::move(value));
  }
  bool Remove(const TKey& key) {
    auto it = Find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  std::size_t Size() const { return entries_.size(); }

 private:
  using Entries = std::vector<std::pair<TKey, TValue>>;
  typename Entries::const_iterator Find(const TKey& key) const {
    return std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
  }
  Entries entries_;
};

template <class TRequest>
class AdsRequestList {
 public:
  bool Contains(const TRequest& request) const { return std::find(items_.begin(), items_.end(), request) != items_.end(); }
  void Append(const TRequest& request) { items_.push_back(request); }
  // Takes out the first occurrence; false when there is none.
  bool RemoveOne(const TRequest& request) {
    auto it = std::find(items_.begin(), items_.end(), request);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  std::size_t Count(const TRequest& request) const {
    return static_cast<std::size_t>(std::count(items_.begin(), items_.end(), request));
  }

 private:
  std::vector<TRequest> items_;
};

}  // namespace cairn::ads
