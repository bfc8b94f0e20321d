#pragma once
// Preprocessor iteration over a list of arguments (up to several hundred), used by the record
// and enum declarations so that a field or an enumerator is named exactly once.

#define CAIRN_PP_PARENS ()
#define CAIRN_PP_EXPAND(...) CAIRN_PP_EXPAND4(CAIRN_PP_EXPAND4(CAIRN_PP_EXPAND4(CAIRN_PP_EXPAND4(__VA_ARGS__))))
#define CAIRN_PP_EXPAND4(...) CAIRN_PP_EXPAND3(CAIRN_PP_EXPAND3(CAIRN_PP_EXPAND3(CAIRN_PP_EXPAND3(__VA_ARGS__))))
#define CAIRN_PP_EXPAND3(...) CAIRN_PP_EXPAND2(CAIRN_PP_EXPAND2(CAIRN_PP_EXPAND2(CAIRN_PP_EXPAND2(__VA_ARGS__))))
#define CAIRN_PP_EXPAND2(...) CAIRN_PP_EXPAND1(CAIRN_PP_EXPAND1(CAIRN_PP_EXPAND1(CAIRN_PP_EXPAND1(__VA_ARGS__))))
#define CAIRN_PP_EXPAND1(...) __VA_ARGS__

// CAIRN_PP_MAP_COMMA(m, a, b, c) -> m(a), m(b), m(c)
#define CAIRN_PP_MAP_COMMA(macro, ...) __VA_OPT__(CAIRN_PP_EXPAND(CAIRN_PP_MAP_COMMA_HELPER(macro, __VA_ARGS__)))
#define CAIRN_PP_MAP_COMMA_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(, CAIRN_PP_MAP_COMMA_AGAIN CAIRN_PP_PARENS(macro, __VA_ARGS__))
#define CAIRN_PP_MAP_COMMA_AGAIN() CAIRN_PP_MAP_COMMA_HELPER

// CAIRN_PP_UNPAREN((a, b)) -> a, b
#define CAIRN_PP_UNPAREN(x) CAIRN_PP_UNPAREN_I x
#define CAIRN_PP_UNPAREN_I(...) __VA_ARGS__
