#include "core/defs/definitions_reader.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/defs/definitions.h"
#include "platform/text/quoted.h"

namespace cairn {

namespace defs_reader {

void Fail(std::string message) { throw ValueError(std::move(message)); }

void ReadDateTime(std::string_view text, DateTime& out) {
  const auto parsed = ParseDateTime(text);
  if (!parsed) Fail(Quoted(text, '\'') + " is no date (yyyy-MM-dd, optionally Thh:mm:ss and Z or an offset)");
  out = *parsed;
}

namespace {
std::string_view KindName(simdjson::dom::element value) {
  switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: return "an array";
    case simdjson::dom::element_type::OBJECT: return "an object";
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64: return "an integer";
    case simdjson::dom::element_type::DOUBLE: return "a real number";
    case simdjson::dom::element_type::STRING: return "a text";
    case simdjson::dom::element_type::BOOL: return "a boolean";
    case simdjson::dom::element_type::NULL_VALUE: return "null";
  }
  return "an unknown value";
}

}  // namespace

void FailKind(std::string_view expected, simdjson::dom::element value) {
  Fail("expected " + std::string(expected) + ", got " + std::string(KindName(value)));
}

void FailDuplicateKey() { Fail("key names an entry that an earlier key already names"); }

void PrependPath(ValueError& error, std::string_view segment, bool member) {
  // A segment may be a key of the document: clipped and escaped like every quoted value.
  std::string prefix = member ? Clipped(segment) : "[" + Clipped(segment) + "]";
  if (!error.Path.empty() && error.Path.front() != '[') prefix += '.';
  error.Path.insert(0, prefix);
}

RecordArena::~RecordArena() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) it->Destroy(it->Record);
}

void* RecordArena::Allocate(size_t size, size_t alignment) {
  auto at = reinterpret_cast<std::uintptr_t>(cursor_);
  at = (at + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
  if (cursor_ == nullptr || at + size > reinterpret_cast<std::uintptr_t>(end_)) {
    // A record larger than a block gets a block of its own.
    const size_t bytes = std::max(kBlockBytes, size + alignment);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    cursor_ = blocks_.back().get();
    end_ = cursor_ + bytes;
    at = reinterpret_cast<std::uintptr_t>(cursor_);
    at = (at + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
  }
  cursor_ += (at - reinterpret_cast<std::uintptr_t>(cursor_)) + size;
  return reinterpret_cast<void*>(at);
}

bool ParseKeyInteger(std::string_view text, int64_t& out) {
  if (!IsJsonInteger(text)) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc();
}

}  // namespace defs_reader

std::vector<ConcreteDefinitionCollection> ReadDefinitionCollections(simdjson::dom::element document) {
  simdjson::dom::array collections;
  if (document.get_array().get(collections)) {
    throw DefinitionsError("definitions document: expected an array of collections");
  }
  std::vector<ConcreteDefinitionCollection> out;
  out.reserve(collections.size());
  size_t position = 0;
  for (simdjson::dom::element item : collections) {
    // Made only for a message: documents hold thousands of collections.
    const auto where = [&position] { return "definitions document: collection " + std::to_string(position); };
    simdjson::dom::object object;
    if (item.get_object().get(object)) throw DefinitionsError(where() + ": expected an object");
    ConcreteDefinitionCollection collection;
    collection.Position = position;
    bool hasName = false;
    bool hasData = false;
    for (auto [key, value] : object) {
      if (key == "TypeName") {
        if (hasName) throw DefinitionsError(where() + ": member 'TypeName' given twice");
        if (value.get_string().get(collection.TypeName))
          throw DefinitionsError(where() + ": member 'TypeName': expected a text");
        hasName = true;
      } else if (key == "Data") {
        if (hasData) throw DefinitionsError(where() + ": member 'Data' given twice");
        if (value.get_array().get(collection.Data))
          throw DefinitionsError(where() + ": member 'Data': expected an array");
        hasData = true;
      } else {
        throw DefinitionsError(where() + ": unknown member " + Quoted(key, '\''));
      }
    }
    if (!hasName) throw DefinitionsError(where() + ": member 'TypeName' missing");
    if (!hasData) throw DefinitionsError(where() + ": member 'Data' missing");
    out.push_back(collection);
    ++position;
  }
  return out;
}

}  // namespace cairn

namespace cairn {

namespace {

// Follows a document's structure event by event to say where a syntax fault lies: the
// collection (depth 1) and the record of its "Data" (depth 3) being read when it came. simdjson
// tells only what the fault is; this second, slower parse runs only after a failure.
class DocumentFaultLocator final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t& text) override {
    if (stack_.size() == 2 && key_ == "TypeName") typeName_ = text;
    if (stack_.size() == 4 && key_ == "id") id_ = text;
    return Value();
  }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    Value();
    stack_.push_back(false);
    return true;
  }
  bool key(string_t& name) override {
    key_ = name;
    if (stack_.size() == 2) inData_ = name == "Data";
    return true;
  }
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override {
    Value();
    stack_.push_back(true);
    return true;
  }
  bool end_array() override { return End(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e) override {
    failed_ = true;
    // position counts the bytes read: the fault was seen at the last of them, the end of the
    // token at fault.
    offset_ = position == 0 ? 0 : position - 1;
    detail_ = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 5: <what>": keep <what>.
    if (const size_t column = detail_.find(", column "); column != std::string::npos) {
      if (const size_t colon = detail_.find(": ", column); colon != std::string::npos) detail_.erase(0, colon + 2);
    }
    return false;
  }

  bool Failed() const { return failed_; }
  size_t Offset() const { return offset_; }
  const std::string& Detail() const { return detail_; }

  // ", in collection 2 (SharedLogic.Defs.Items.GameItemDef), record 5 (id "wood")", or empty
  // when the fault lies outside every collection.
  std::string Where() const {
    if (stack_.empty()) return {};
    // At depth 1 the fault stopped the next collection from starting.
    if (stack_.size() == 1) return ", in collection " + std::to_string(collections_);
    std::string where = ", in collection " + std::to_string(collections_ - 1);
    if (!typeName_.empty()) where += " (" + Clipped(typeName_) + ")";
    if (stack_.size() >= 3 && inData_) {
      // At depth 3 the fault stopped the next record from starting.
      where += ", record " + std::to_string(stack_.size() == 3 ? records_ : records_ - 1);
      if (stack_.size() >= 4 && !id_.empty()) {
        const auto plain = defs_reader::PlainJsonString(defs_reader::TrimJsonWhiteSpace(id_));
        where += " (id " + Quoted(plain ? *plain : std::string_view(id_)) + ")";
      }
    }
    return where;
  }

 private:
  // A value starts at the current depth.
  bool Value() {
    if (stack_.size() == 1) {
      ++collections_;
      typeName_.clear();
      inData_ = false;
      records_ = 0;
    } else if (stack_.size() == 3 && inData_) {
      ++records_;
      id_.clear();
    }
    return true;
  }
  bool End() {
    stack_.pop_back();
    return true;
  }

  std::vector<bool> stack_;  // open containers, outermost first (true: an array)
  std::string key_;
  std::string typeName_;
  std::string id_;
  bool inData_ = false;
  size_t collections_ = 0;
  size_t records_ = 0;
  bool failed_ = false;
  size_t offset_ = 0;
  std::string detail_;
};

}  // namespace

std::string DescribeDocumentError(std::string_view text, simdjson::error_code error) {
  std::string message = "definitions document: not valid JSON";
  DocumentFaultLocator locator;
  nlohmann::json::sax_parse(text.begin(), text.end(), &locator);
  if (!locator.Failed()) return message + ": " + simdjson::error_message(error);

  const size_t offset = std::min(locator.Offset(), text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  message += " at byte " + std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
             std::to_string(offset - lineStart + 1) + ")" + locator.Where() + ": " + locator.Detail();
  return message;
}

}  // namespace cairn
