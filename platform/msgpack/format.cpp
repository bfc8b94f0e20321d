#include "platform/msgpack/format.h"

namespace cairn::msgpack {

std::string_view FormatName(Format f) {
  switch (f) {
    case Format::PositiveFixInt: return "positive fixint";
    case Format::FixMap: return "fixmap";
    case Format::FixArray: return "fixarray";
    case Format::FixStr: return "fixstr";
    case Format::Nil: return "nil";
    case Format::NeverUsed: return "never-used code";
    case Format::False: return "false";
    case Format::True: return "true";
    case Format::Bin8: return "bin8";
    case Format::Bin16: return "bin16";
    case Format::Bin32: return "bin32";
    case Format::Ext8: return "ext8";
    case Format::Ext16: return "ext16";
    case Format::Ext32: return "ext32";
    case Format::Float32: return "float32";
    case Format::Float64: return "float64";
    case Format::UInt8: return "uint8";
    case Format::UInt16: return "uint16";
    case Format::UInt32: return "uint32";
    case Format::UInt64: return "uint64";
    case Format::Int8: return "int8";
    case Format::Int16: return "int16";
    case Format::Int32: return "int32";
    case Format::Int64: return "int64";
    case Format::FixExt1: return "fixext1";
    case Format::FixExt2: return "fixext2";
    case Format::FixExt4: return "fixext4";
    case Format::FixExt8: return "fixext8";
    case Format::FixExt16: return "fixext16";
    case Format::Str8: return "str8";
    case Format::Str16: return "str16";
    case Format::Str32: return "str32";
    case Format::Array16: return "array16";
    case Format::Array32: return "array32";
    case Format::Map16: return "map16";
    case Format::Map32: return "map32";
    case Format::NegativeFixInt: return "negative fixint";
  }
  return "unknown";
}

std::string_view TypeName(Type t) {
  switch (t) {
    case Type::Nil: return "nil";
    case Type::Bool: return "bool";
    case Type::Integer: return "integer";
    case Type::Float: return "float";
    case Type::String: return "string";
    case Type::Binary: return "binary";
    case Type::Array: return "array";
    case Type::Map: return "map";
    case Type::Extension: return "extension";
    case Type::Invalid: return "invalid";
  }
  return "unknown";
}

std::string_view ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::NotEnoughBytes: return "not enough bytes";
    case ErrorCode::LengthBeyondInput: return "length beyond input";
    case ErrorCode::WrongType: return "wrong type";
    case ErrorCode::InvalidCode: return "invalid code";
    case ErrorCode::Overflow: return "overflow";
    case ErrorCode::DepthExceeded: return "depth exceeded";
    case ErrorCode::TooLong: return "too long";
    case ErrorCode::MemoryExceeded: return "memory exceeded";
  }
  return "unknown";
}

void Error::AddContext(std::string_view context) {
  message_.insert(0, std::string(context) + ": ");
}

}  // namespace cairn::msgpack
