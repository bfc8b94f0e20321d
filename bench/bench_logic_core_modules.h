#pragma once
// The logic core benchmark's modules: module I (of 100) has a state of its own and one command.
// Their registrations are split over ten files (bench_logic_core_modules_1.cpp to _10.cpp), ten
// modules each: every module costs its file about a second to build.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/value_types.h"

namespace cairn::bench_logic_core {

// The items each state starts with (set by the benchmark before it makes its library).
inline int g_itemsPerState = 0;

template <int I>
struct BenchName {
  static constexpr auto Make(std::string_view prefix, std::string_view suffix) {
    std::array<char, 64> out{};
    size_t n = 0;
    for (char c : prefix) out[n++] = c;
    out[n++] = static_cast<char>('0' + (I / 100) % 10);
    out[n++] = static_cast<char>('0' + (I / 10) % 10);
    out[n++] = static_cast<char>('0' + I % 10);
    for (char c : suffix) out[n++] = c;
    return std::pair{out, n};
  }
  static constexpr auto StateText = Make("Bench.Module", "State");
  static constexpr auto ModuleText = Make("Bench.Module", "");
  static constexpr std::string_view State{StateText.first.data(), StateText.second};
  static constexpr std::string_view Module{ModuleText.first.data(), ModuleText.second};
};

template <int I>
struct BenchState final : ModuleState<BenchState<I>> {
  int32_t Value = 0;
  List<int32_t> Items;
  CAIRN_RECORD(BenchState, BenchName<I>::State, Class, (0, Value), (1, Items));
};

template <int I>
class BenchBuilder final : public StateBuilder<BenchState<I>> {
 protected:
  std::shared_ptr<BenchState<I>> GetDefaultState() override {
    auto s = std::make_shared<BenchState<I>>();
    for (int k = 0; k < g_itemsPerState; ++k) s->Items.push_back(k * 7 + I);
    return s;
  }
};

template <int I>
class BenchModule final : public SerializableModuleBase<BenchState<I>> {
 public:
  using CairnModuleSelf = BenchModule;
  static constexpr std::string_view CairnTypeName = BenchName<I>::Module;
  using CairnInject = di::Inject<std::shared_ptr<BenchState<I>>>;
  using CairnStateBuilder = BenchBuilder<I>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Increment));
  explicit BenchModule(std::shared_ptr<BenchState<I>> s) : SerializableModuleBase<BenchState<I>>(std::move(s)) {}
  void Increment() { ++this->State().Value; }
};

template <int First, int... I>
void AddModules(CodeLibrary& lib, int modules, std::integer_sequence<int, I...>) {
  ((First + I < modules ? (lib.AddModule<BenchModule<First + I>>(), 0) : 0), ...);
}

// Adds modules 10 (k - 1) to 10 k - 1 of the first modules, in order.
void AddModules1(CodeLibrary& lib, int modules);
void AddModules2(CodeLibrary& lib, int modules);
void AddModules3(CodeLibrary& lib, int modules);
void AddModules4(CodeLibrary& lib, int modules);
void AddModules5(CodeLibrary& lib, int modules);
void AddModules6(CodeLibrary& lib, int modules);
void AddModules7(CodeLibrary& lib, int modules);
void AddModules8(CodeLibrary& lib, int modules);
void AddModules9(CodeLibrary& lib, int modules);
void AddModules10(CodeLibrary& lib, int modules);

}  // namespace cairn::bench_logic_core
