#pragma once
// What every what-creates window answers: fill itself for a factory line, optionally judging the
// recipes against the highest grade built at home and scrolling to one recipe. The work bench
// window asks for the window of key "WhatCreatesUI" and calls this on it.
//
//   if (auto* w = WindowByKey<IWhatCreatesUI>(world, window_keys::kWhatCreatesUI, "the what-creates button"))
//     w->ShowFor("workbench_1", false, "");

#include <string>

namespace cairn::ui {

class IWhatCreatesUI {
 public:
  virtual ~IWhatCreatesUI() = default;
  virtual void ShowFor(const std::string& fabriqueId, bool showForMaxFactoryGradeOnLocation, const std::string& recipeToScroll) = 0;
};

}  // namespace cairn::ui
