#pragma once
// The connect payload: the bytes a client sends with its connection request, made from a
// record by a resolver (the game's is its connect request with the server token).

#include <functional>
#include <memory>
#include <utility>

#include "core/records/value_types.h"
#include "net/rpc/runtime_type.h"
#include "net/rpc/serializer.h"

namespace cairn::rpc {

// Markers of the records sent as a connect payload and as the payload of a disconnection.
struct IConnectPayload {};
struct IDisconnectPayload {};

class IPayloadResolver {
 public:
  virtual ~IPayloadResolver() = default;
  // The connect payload.
  virtual Bytes Resolve() = 0;
  // A given payload record, encoded.
  template <class T>
  Bytes Resolve(const T& payload) {
    return ResolveValue(RuntimeTypeOf<T>(), &payload);
  }
  virtual Bytes ResolveValue(const RuntimeType& type, const void* payload) = 0;
};

// Encodes payloads with a serializer, with no session.
class PayloadResolver : public IPayloadResolver {
 public:
  using IPayloadResolver::Resolve;
  explicit PayloadResolver(std::shared_ptr<const BaseSerializer> serializer) : Serializer(std::move(serializer)) {}

  Bytes ResolveValue(const RuntimeType& type, const void* payload) override {
    return Serializer->WriteValue(type, payload, nullptr);
  }

 protected:
  const std::shared_ptr<const BaseSerializer> Serializer;
};

// The connect payload from a stored record, or a fresh one from a factory at every Resolve()
// (on the calling thread).
template <class T>
class PayloadResolverOf final : public PayloadResolver {
 public:
  using IPayloadResolver::Resolve;
  PayloadResolverOf(std::function<T()> payloadFactory, std::shared_ptr<const BaseSerializer> serializer)
      : PayloadResolver(std::move(serializer)), payloadFactory_(std::move(payloadFactory)) {}
  PayloadResolverOf(T payloadValue, std::shared_ptr<const BaseSerializer> serializer)
      : PayloadResolver(std::move(serializer)), payloadValue_(std::move(payloadValue)) {}

  Bytes Resolve() override {
    if (payloadFactory_) {
      const T payload = payloadFactory_();
      return Resolve<T>(payload);
    }
    return Resolve<T>(payloadValue_);
  }

 private:
  T payloadValue_{};
  std::function<T()> payloadFactory_;
};

// What a client sends until it is given a resolver: one byte, 0, whatever payload it is asked for.
class NullPayloadResolver final : public IPayloadResolver {
 public:
  using IPayloadResolver::Resolve;
  static const Bytes& NullPayload() {
    static const Bytes payload{std::byte{0}};
    return payload;
  }
  Bytes Resolve() override { return NullPayload(); }
  Bytes ResolveValue(const RuntimeType&, const void*) override { return NullPayload(); }
};

}  // namespace cairn::rpc
