/*
 * Holds the parts of the serializer that need no template: the process-wide instance, the range
 * check and stream write behind the header's templates, and the two JSON directions. FromJson
 * parses text into a simdjson tree and walks it recursively into a MessagePack writer, while
 * RenderJson unpacks finished bytes and prints them.
 */
#include "serialization/core/composite_resolver_serializer.h"

#include <msgpack.hpp>
#include <simdjson.h>

#include <sstream>
#include <string>

#include "platform/text/utf8.h"

namespace cairn {

namespace {
// Built on first use, once even when threads race for it. Non-const, because Shared hands out a
// pointer to a mutable base.
CompositeResolverSerializer& TheInstance() {
  static CompositeResolverSerializer instance;
  return instance;
}
}  // namespace

const CompositeResolverSerializer& CompositeResolverSerializer::Instance() { return TheInstance(); }

std::shared_ptr<SerializerBase> CompositeResolverSerializer::Shared() {
  // Not owned: the instance outlives every core.
  return std::shared_ptr<SerializerBase>(std::shared_ptr<void>(), &TheInstance());
}

std::span<const std::byte> CompositeResolverSerializer::Slice(std::span<const std::byte> data, size_t offset,
                                                              size_t count) {
  // Testing offset first keeps the subtraction from wrapping, where offset + count could overflow.
  // Of 10 bytes, offset 8 with count 3 throws (3 > 2), while offset 10 with count 0 gives an empty
  // span.
  if (offset > data.size() || count > data.size() - offset) {
    throw std::out_of_range("byte range at offset " + std::to_string(offset) + " of " + std::to_string(count) +
                            " bytes lies beyond an array of " + std::to_string(data.size()) + " bytes");
  }
  return data.subspan(offset, count);
}

void CompositeResolverSerializer::WriteAll(std::ostream& stream, const Bytes& bytes) {
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Also throws when the stream had already failed before the call, since write does nothing then.
  if (!stream) throw std::runtime_error("writing " + std::to_string(bytes.size()) + " bytes to the stream failed");
}

std::string CompositeResolverSerializer::RenderJson(const Bytes& bytes) {
  // Our own bytes, so the library's default limits are no concern here.
  auto handle = ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::ostringstream out;
  out << handle.get();
  return out.str();
}

namespace {

void WriteJsonElement(msgpack::Writer& out, simdjson::dom::element e) {
  switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
      simdjson::dom::array a = e.get_array().value_unsafe();
      // A MessagePack header carries the element count, so it must come before the elements, and
      // exactly that many must follow.
      out.WriteArrayHeader(a.size());
      for (simdjson::dom::element item : a) WriteJsonElement(out, item);
      break;
    }
    case simdjson::dom::element_type::OBJECT: {
      simdjson::dom::object o = e.get_object().value_unsafe();
      out.WriteMapHeader(o.size());
      for (auto field : o) {
        // Fields keep their order in the text, and a repeated key is written each time it occurs,
        // in step with the header's count.
        out.WriteString(field.key);
        WriteJsonElement(out, field.value);
      }
      break;
    }
    case simdjson::dom::element_type::INT64:
      out.WriteInt(e.get_int64().value_unsafe());
      break;
    // simdjson reports this type just for integers above the signed 64-bit maximum; smaller ones
    // arrive as INT64.
    case simdjson::dom::element_type::UINT64:
      out.WriteUInt(e.get_uint64().value_unsafe());
      break;
    case simdjson::dom::element_type::DOUBLE:
      out.WriteFloat64(e.get_double().value_unsafe());
      break;
    case simdjson::dom::element_type::STRING:
      out.WriteString(e.get_string().value_unsafe());
      break;
    case simdjson::dom::element_type::BOOL:
      out.WriteBool(e.get_bool().value_unsafe());
      break;
    case simdjson::dom::element_type::NULL_VALUE:
      out.WriteNil();
      break;
  }
}

}  // namespace

Bytes CompositeResolverSerializer::FromJson(std::string_view json) const {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  std::string repaired;  // malformed UTF-8 as U+FFFD, as every reader of outside text does
  // root refers to memory owned by parser, so parser must live until the tree is written. The
  // padded copy may go once parsing ends.
  if (auto error = parser.parse(simdjson::padded_string(utf8::WellFormedView(json, repaired))).get(root)) {
    throw std::invalid_argument(std::string("FromJson: malformed JSON: ") + simdjson::error_message(error));
  }
  msgpack::Writer out(Options);
  WriteJsonElement(out, root);
  return out.TakeBytes();
}

}  // namespace cairn
