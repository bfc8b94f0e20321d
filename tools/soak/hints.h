#pragma once
// Argument hints of the random-play soak: where a command's argument must name something that
// exists at that moment (a drop table, a trader's storage, a trigger that fired), a hint gives
// the values that do, drawn from the definitions or from the game's current state, and the bot
// mostly sends one of them; the rest of the time the parameter keeps its random value, so that
// refusals are still played. A prerequisite is a command the bot sends first while what the
// command needs is missing (a trigger fired before its waves spawn).
//
// Both are tables (hints.cpp): a hint names a command or a whole member, and a parameter by its
// place or by its type.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/logic/shared_logic_core.h"
#include "tools/soak/arbitrary.h"

namespace cairn::soak {

// What a hint reads: the game's definitions (through the bot's source, which keeps their ids
// by class) and the first core, whose state it only reads.
struct HintContext {
  ArgumentSource& Source;
  const IDefinitions& Defs;
  SharedLogicCore& Core;
};

// The values a parameter may take now: texts (for a text or an id) or numbers.
struct HintValues {
  std::vector<std::string> Texts;
  std::vector<int64_t> Numbers;
};

inline constexpr int kEveryParameter = -1;

struct ParameterHint {
  // A member ("CommonModules.X.", every command of it) or one command ("CommonModules.X.Method").
  std::string_view Scope;
  // The parameter's place from 0, or kEveryParameter; and its type, or void for any.
  int Index = kEveryParameter;
  std::type_index Type = typeid(void);
  std::function<HintValues(HintContext&)> Values;
  // How often the hint is taken over the random value.
  double Chance = 0.8;
};

struct Prerequisite {
  std::string_view Scope;  // as ParameterHint::Scope
  std::string_view Command;  // "CommonModules.X.Method", sent first while Needed holds
  std::function<bool(HintContext&)> Needed;
};

std::span<const ParameterHint> ParameterHints();
std::span<const Prerequisite> Prerequisites();

inline bool InScope(std::string_view scope, std::string_view command) {
  return scope.ends_with('.') ? command.starts_with(scope) : command == scope;
}

// Sets parameter to one of values that fits its type; false when none does.
template <class P>
bool Take(P& parameter, const HintValues& values, ArgumentSource& source) {
  if constexpr (std::is_same_v<P, std::string> || (Record<P> && std::is_constructible_v<P, const std::string&>)) {
    const std::string* text = source.OneOf(values.Texts);
    if (text != nullptr) parameter = P(*text);
    return text != nullptr;
  } else if constexpr (std::is_integral_v<P> && !std::is_same_v<P, bool>) {
    const int64_t* n = source.OneOf(values.Numbers);
    if (n != nullptr) parameter = static_cast<P>(*n);
    return n != nullptr;
  } else {
    return false;
  }
}

// Replaces, now and then, the parameters of args that a hint covers with one of its values.
template <class Params>
void ApplyHints(Params& args, std::span<const ParameterHint* const> hints, HintContext& context) {
  if (hints.empty()) return;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          using P = std::tuple_element_t<I, Params>;
          for (const ParameterHint* hint : hints) {
            const bool covers = (hint->Index == kEveryParameter || hint->Index == static_cast<int>(I)) &&
                                (hint->Type == std::type_index(typeid(void)) || hint->Type == std::type_index(typeid(P)));
            if (!covers) continue;
            if (!context.Source.Chance(hint->Chance)) return;
            // A hint with no value for the parameter now leaves it to the next one.
            if (Take(std::get<I>(args), hint->Values(context), context.Source)) return;
          }
        }(),
        ...);
  }(std::make_index_sequence<std::tuple_size_v<Params>>{});
}

}  // namespace cairn::soak
