#pragma once
// Methods called by name: animation clips raise events that name a method, and every
// component of the animated object that declares a method of that name receives it (enabled
// or not), in the order the components were added.
//
// Classes declare their methods once, in the world's list, at start-up:
//   world.ClipMethods().Declare("SendEvent", &Attacker::SendEvent);
//   world.ClipMethods().Declare("AnimationEffect_Sound", &BotVisuals::AnimationEffect_Sound);
// A method takes nothing, or one of the event's values: a float, an int or a text. A declaration
// for a base class reaches components of derived classes; for one component and one name only
// the first matching declaration runs, so declare a derived class's method before its base's
// when both declare the name.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace cairn::engine {

class GameObject;

// What a clip event carries: the method name and one value of each kind.
struct ClipEvent {
  std::string FunctionName;
  float FloatParameter = 0.0f;
  int IntParameter = 0;
  std::string StringParameter;
};

class ClipMethodRegistry {
 public:
  template <typename T>
  void Declare(std::string name, void (T::*method)()) {
    Add<T>(std::move(name), [method](T& t, const ClipEvent&) { (t.*method)(); });
  }
  template <typename T, typename Arg>
  void Declare(std::string name, void (T::*method)(Arg)) {
    using Plain = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<Plain, float>) {
      Add<T>(std::move(name), [method](T& t, const ClipEvent& e) { (t.*method)(e.FloatParameter); });
    } else if constexpr (std::is_same_v<Plain, int>) {
      Add<T>(std::move(name), [method](T& t, const ClipEvent& e) { (t.*method)(e.IntParameter); });
    } else if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>) {
      Add<T>(std::move(name), [method](T& t, const ClipEvent& e) { (t.*method)(e.StringParameter); });
    } else {
      static_assert(sizeof(T) == 0, "a clip method takes nothing, a float, an int or a text");
    }
  }

  // Runs the event's method on every component of target that declares it; returns how many
  // components received it. A method that throws is logged and the next component still
  // receives the event.
  int Send(GameObject& target, const ClipEvent& event) const;
  int Send(GameObject& target, std::string_view functionName) const;

  bool IsDeclared(std::string_view name) const;

 private:
  struct Entry {
    std::string Name;
    const std::type_info* Type;
    // Runs the method when the component is a T; false when it is not.
    std::function<bool(Component&, const ClipEvent&)> Invoke;
  };

  template <typename T>
  void Add(std::string name, std::function<void(T&, const ClipEvent&)> call) {
    static_assert(std::is_base_of_v<Component, T>, "clip methods belong to components");
    CheckUnique(name, typeid(T));
    entries_.push_back({std::move(name), &typeid(T), [call = std::move(call)](Component& c, const ClipEvent& e) {
                          T* t = ComponentCast<T>(c);
                          if (t == nullptr) return false;
                          call(*t, e);
                          return true;
                        }});
  }
  void CheckUnique(const std::string& name, const std::type_info& type) const;

  std::vector<Entry> entries_;
};

}  // namespace cairn::engine
