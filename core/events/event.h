#pragma once
// Event types: small records that code pushes on the event bus and handlers read by const
// reference. An event type is marked by CAIRN_EVENT, which names it as the catalogue does:
//
//   struct DropUpdated {
//     int32_t DropId = 0;
//     CAIRN_EVENT(DropUpdated, "CommonModules");
//   };
//
//   class WorkBenchesModule {
//    public:
//     struct CraftCompleteEvent {  // nested: its catalogue name carries the owner
//       ...
//       CAIRN_EVENT(CraftCompleteEvent, "CommonModules", WorkBenchesModule);
//     };
//   };
//
// A name the catalogue (core/events/event_catalogue.h) lacks does not compile. The marker stays a
// plain member so that event types remain aggregates: `bus.PushEvent(DropUpdated{.DropId = 7})`.
//
// A few event types are reference records (marked kObject in the catalogue): the pusher makes a
// new object for each push and keeps it, and wherever a delivery is deferred the very object
// travels, not a copy, so late handlers see it as the pusher has left it since:
//
//   struct RenameStorageEvent : ReferenceRecord<RenameStorageEvent> { ... };
//   auto renamed = std::make_shared<RenameStorageEvent>(id, name);
//   events.PushEvent(*renamed);

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/events/event_catalogue.h"

namespace cairn {

// The marker every event type carries (as its member type `EventMarker`).
struct IEvent {};

template <class T>
concept EventType = std::is_class_v<T> && requires { typename T::EventMarker; } &&
                    std::is_same_v<typename T::EventMarker, IEvent>;

// The base of a reference record T (see above).
template <class T>
struct ReferenceRecord : std::enable_shared_from_this<T> {};

template <class T>
concept ReferenceEventType = EventType<T> && std::is_base_of_v<std::enable_shared_from_this<T>, T>;

// An event type that names itself for the catalogue.
template <class T>
concept CataloguedEvent = EventType<T> && requires {
  { T::EventNamespace } -> std::convertible_to<std::string_view>;
  { T::EventName } -> std::convertible_to<std::string_view>;
};

// The index of T's catalogue row, kEventCatalogueSize when there is none.
template <CataloguedEvent T>
constexpr std::size_t EventCatalogueIndexOf() {
  return FindEventCatalogueIndex(T::EventNamespace, T::EventName);
}

// Whether an event type agrees with its catalogue row: the type named in its CAIRN_EVENT is the
// type itself, the row exists, and a row that carries no data belongs to an empty type and the
// other way round. Types that do not name themselves (test events) are not catalogued.
template <EventType T>
constexpr bool AgreesWithEventCatalogue() {
  if constexpr (CataloguedEvent<T>) {
    if constexpr (!std::is_same_v<typename T::EventSelf, T>) {
      return false;
    } else {
      constexpr std::size_t index = EventCatalogueIndexOf<T>();
      return index < kEventCatalogueSize && EventCatalogue[index].Has(kNoData) == std::is_empty_v<T>;
    }
  } else {
    return true;
  }
}

// The event types that may be pushed without an event value: those the catalogue marks so.
template <class T>
concept PushedWithoutData = CataloguedEvent<T> && std::is_default_constructible_v<T> &&
                            (EventCatalogueIndexOf<T>() < kEventCatalogueSize &&
                             EventCatalogue[EventCatalogueIndexOf<T>()].Has(kPushedWithoutData));

}  // namespace cairn

#define CAIRN_EVENT_SELECT(a, b, c, name, ...) name
#define CAIRN_EVENT(...) \
  CAIRN_EVENT_SELECT(__VA_ARGS__, CAIRN_EVENT_NESTED, CAIRN_EVENT_TOP, unused)(__VA_ARGS__)

#define CAIRN_EVENT_TOP(Type, Namespace) CAIRN_EVENT_STORED_AS(Type, Namespace, #Type)

// A top-level event type whose catalogue name is spelt otherwise than the type: saves, logs,
// analytics and peers hold the catalogue's spelling, so it cannot change, while the type keeps a
// name a reader can search for. The stored spelling is written here and in the catalogue only:
//
//   struct BagChangeEvent {
//     ...
//     CAIRN_EVENT_STORED_AS(BagChangeEvent, "CommonModules", "BugChangeEvent");
//   };
#define CAIRN_EVENT_STORED_AS(Type, Namespace, StoredName)                                \
  using EventMarker = ::cairn::IEvent;                                                    \
  using EventSelf = Type;                                                                 \
  static constexpr ::std::string_view EventNamespace = Namespace;                         \
  static constexpr ::std::string_view EventName = StoredName;                             \
  static_assert(::cairn::IsInEventCatalogue(Namespace, StoredName),                       \
                "the event catalogue has no event type " Namespace "." StoredName)

#define CAIRN_EVENT_NESTED(Type, Namespace, Owner) \
  CAIRN_EVENT_STORED_AS(Type, Namespace, #Owner "." #Type)
