#include "framework/services/smart_path.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/services/type_extension.h"
#include "framework/types/type_registry.h"

namespace cairn {

namespace {

using types::StaticGetter;

// The first class of the application with that full name, in the registry's order.
types::Type FindType(std::string_view fullName) {
  for (types::Type type : TypeExtension::AllTypes()) {
    if (type->FullName() == fullName) return type;
  }
  return nullptr;
}

// What resolution shares: the lookups by key (a getter, or none for a declared type without the
// member) and the log. Lookups only grow.
struct ResolutionCache {
  std::map<std::string, StaticGetter, std::less<>> Getters;
  std::shared_ptr<EngineLog> Log;
};

ResolutionCache& Cache() {
  static ResolutionCache cache;
  return cache;
}

EngineLog& Log() {
  ResolutionCache& cache = Cache();
  if (!cache.Log) cache.Log = StderrEngineLog::Shared();
  return *cache.Log;
}

struct Placeholder {
  std::size_t Start;
  std::size_t Length;
};

// Matches "{.+}" as a greedy regular expression does, line by line: from the first opening
// brace of a line to its last closing brace, with at least one character between. (When the
// first opening brace has no such closing brace after it, no later one has either.)
std::vector<Placeholder> FindPlaceholders(std::string_view path) {
  std::vector<Placeholder> found;
  std::size_t lineStart = 0;
  while (true) {
    std::size_t lineEnd = path.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = path.size();
    const std::string_view line = path.substr(lineStart, lineEnd - lineStart);
    const std::size_t open = line.find('{');
    const std::size_t close = line.rfind('}');
    if (open != std::string_view::npos && close != std::string_view::npos && open + 2 <= close) {
      found.push_back({lineStart + open, close - open + 1});
    }
    if (lineEnd == path.size()) break;
    lineStart = lineEnd + 1;
  }
  return found;
}

// The getter a key names, looked up once; none when the type lacks the member or is not declared.
StaticGetter FindGetter(const std::string& key) {
  ResolutionCache& cache = Cache();
  if (const auto cached = cache.Getters.find(key); cached != cache.Getters.end()) return cached->second;
  const std::size_t dot = key.rfind('.');
  if (dot == std::string::npos) throw std::out_of_range("The placeholder key \"" + key + "\" names no member (no '.').");
  const std::string_view typeName = std::string_view(key).substr(0, dot);
  const std::string_view memberName = std::string_view(key).substr(dot + 1);
  const types::Type type = FindType(typeName);
  if (type == nullptr) {
    // Not remembered: the type may be declared later.
    Log().LogError("Missing type " + std::string(typeName));
    return {};
  }
  StaticGetter getter;
  const types::StaticMembers& statics = type->Statics();
  if (const auto property = statics.Properties.find(memberName); property != statics.Properties.end() && property->second) {
    getter = property->second;
  } else if (const auto method = statics.Methods.find(memberName); method != statics.Methods.end()) {
    getter = method->second;
  }
  cache.Getters.emplace(key, getter);
  return getter;
}

}  // namespace

void SmartPath::SetLog(std::shared_ptr<EngineLog> log) { Cache().Log = std::move(log); }

std::string SmartPath::GetSmartPath(std::string_view path) {
  std::string text(path);
  const std::vector<Placeholder> placeholders = FindPlaceholders(path);
  // Replaced from the last to the first, so each placeholder's position in the text still holds
  // when its turn comes.
  std::vector<std::pair<Placeholder, std::string>> values;
  for (const Placeholder& p : placeholders) {
    const std::string match(path.substr(p.Start, p.Length));
    const StaticGetter getter = FindGetter(match.substr(1, match.size() - 2));
    std::optional<std::string> value;
    if (getter) value = getter();
    values.emplace_back(p, value ? std::move(*value) : match);
  }
  for (auto it = values.rbegin(); it != values.rend(); ++it) text.replace(it->first.Start, it->first.Length, it->second);
  return text;
}

std::string SmartPath::Get() const {
  if (!smartPath_) throw std::invalid_argument("The smart path has no template.");
  if (!innerSmartPath_) return GetSmartPath(*smartPath_);
  return innerSmartPath_->Get() + "/" + GetSmartPath(*smartPath_);
}

std::string SmartPath::Get(std::string_view fileName) const {
  std::string path = Get();
  path.append("/").append(fileName);
  return path;
}

}  // namespace cairn
