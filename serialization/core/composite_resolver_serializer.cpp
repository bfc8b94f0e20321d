#include "serialization/core/composite_resolver_serializer.h"

#include <msgpack.hpp>

#include <sstream>
#include <string>

namespace cairn {

const CompositeResolverSerializer& CompositeResolverSerializer::Instance() {
  static const CompositeResolverSerializer instance;
  return instance;
}

std::span<const std::byte> CompositeResolverSerializer::Slice(std::span<const std::byte> data, size_t offset,
                                                              size_t count) {
  if (offset > data.size() || count > data.size() - offset) {
    throw std::out_of_range("byte range at offset " + std::to_string(offset) + " of " + std::to_string(count) +
                            " bytes lies beyond an array of " + std::to_string(data.size()) + " bytes");
  }
  return data.subspan(offset, count);
}

void CompositeResolverSerializer::WriteAll(std::ostream& stream, const Bytes& bytes) {
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!stream) throw std::runtime_error("writing " + std::to_string(bytes.size()) + " bytes to the stream failed");
}

std::string CompositeResolverSerializer::RenderJson(const Bytes& bytes) {
  // Our own bytes, so the library's default limits are no concern here.
  auto handle = ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::ostringstream out;
  out << handle.get();
  return out.str();
}

}  // namespace cairn
