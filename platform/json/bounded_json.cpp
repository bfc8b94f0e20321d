#include "platform/json/bounded_json.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/text/quoted.h"

namespace cairn {
namespace {

// What the parser's messages may end with after the token they quote: what it expected there, by
// the names it gives its tokens.
constexpr std::string_view kExpected[] = {"'['", "'{'", "']'", "'}'", "':'", "','", "end of input",
                                          "'[', '{', or a literal", "true literal", "false literal",
                                          "null literal", "string literal", "number literal"};

// The parser's messages quote the token read so far ("...; last read: 'TOKEN'", perhaps then
// "; expected ...", or "number overflow parsing 'TOKEN'"), which may be the whole of a long text
// and hold any byte, a quote mark and those very words too: it is cut and escaped as every quote
// of outside text is, and only what the parser itself puts after it is kept as it is.
std::string ParserErrorText(std::string_view what) {
  for (const std::string_view opening : {std::string_view("; last read: '"), std::string_view("number overflow parsing '")}) {
    const std::size_t at = what.find(opening);
    if (at == std::string_view::npos) continue;
    const std::size_t token = at + opening.size();
    std::size_t end = what.ends_with('\'') && what.size() > token ? what.size() - 1 : what.size();
    for (const std::string_view expected : kExpected) {
      const std::string tail = "'; expected " + std::string(expected);
      if (what.ends_with(tail) && what.size() - tail.size() >= token) end = what.size() - tail.size();
    }
    return std::string(what.substr(0, token - 1)) + Quoted(what.substr(token, end - token), '\'') +
           std::string(what.substr(std::min(end + 1, what.size())));
  }
  return std::string(what);
}

template <class Json, class Observe>
Json ParseBounded(std::string_view text, std::size_t maxBytes, int maxDepth, Observe observe) {
  if (text.size() > maxBytes) throw BoundedJsonError("it is larger than " + std::to_string(maxBytes) + " bytes");
  try {
    return Json::parse(text.begin(), text.end(),
                       [maxDepth, &observe](int depth, typename Json::parse_event_t event, Json& parsed) {
                         if (depth > maxDepth) {
                           throw BoundedJsonError("it nests deeper than " + std::to_string(maxDepth) + " levels");
                         }
                         observe(event, parsed);
                         return true;
                       });
  } catch (const nlohmann::json::exception& e) {
    throw BoundedJsonError("it is not JSON: " + ParserErrorText(e.what()));
  }
}

template <class Json>
Json ParseBounded(std::string_view text, std::size_t maxBytes, int maxDepth) {
  return ParseBounded<Json>(text, maxBytes, maxDepth, [](typename Json::parse_event_t, Json&) {});
}

// Follows the parse to name the place of a member given twice.
class DuplicateFinder {
 public:
  using Json = nlohmann::json;

  void operator()(Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        Element();
        frames_.push_back({event == Json::parse_event_t::array_start, 0, {}, {}});
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Json::parse_event_t::key: {
        if (frames_.empty()) break;
        const std::string key = parsed.get<std::string>();
        if (!frames_.back().Keys.insert(key).second) {
          const std::string path = Path();
          throw BoundedJsonError((path.empty() ? "" : Clipped(path) + ": ") + "member " + Quoted(key) + " given twice");
        }
        frames_.back().Key = key;
        break;
      }
      case Json::parse_event_t::value:
        Element();
        break;
    }
  }

 private:
  struct Frame {
    bool Array = false;
    std::size_t Count = 0;
    std::string Key;
    std::set<std::string> Keys;
  };
  void Element() {
    if (!frames_.empty() && frames_.back().Array) ++frames_.back().Count;
  }
  // The place of the innermost open object.
  std::string Path() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& parent = frames_[i];
      if (parent.Array) {
        path += "[" + std::to_string(parent.Count - 1) + "]";
      } else {
        path += (path.empty() ? "" : ".") + parent.Key;
      }
    }
    return path;
  }
  std::vector<Frame> frames_;
};

}  // namespace

nlohmann::json ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
  return ParseBounded<nlohmann::json>(text, maxBytes, maxDepth);
}

nlohmann::ordered_json ParseBoundedOrderedJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
  return ParseBounded<nlohmann::ordered_json>(text, maxBytes, maxDepth);
}

nlohmann::json ParseBoundedJsonOfUniqueMembers(std::string_view text, std::size_t maxBytes, int maxDepth) {
  return ParseBounded<nlohmann::json>(text, maxBytes, maxDepth, DuplicateFinder());
}

}  // namespace cairn
