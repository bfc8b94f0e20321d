#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logging/logger.h"
#include "logic/commerce/conditions/condition_compiler.h"
#include "logic/commerce/conditions/condition_errors.h"
#include "logic/commerce/conditions/condition_program_environment.h"
#include "condition_test_texts.h"
#include "tests/support/logic_core/capturing_logger.h"

namespace cairn::conditions {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ConditionCompiler, EmitsTheDocumentedBytecode) {
  struct Case {
    std::string Source;
    Bytes Code;
    std::vector<float> Numbers;
    std::vector<std::string> Strings;
  };
  const std::vector<Case> cases = {
      // load playerLevel, push 5, >=, && jumping 3 bytes to the Return, load isPremium, Return.
      {"playerLevel >= 5 && isPremium",
       {4, 0, 0, 2, 0, 0, 10, 12, 0, 3, 4, 0, 1, 17},
       {5},
       {"playerLevel", "isPremium"}},
      {"a || !b", {4, 0, 0, 13, 0, 4, 4, 0, 1, 14, 17}, {}, {"a", "b"}},
      {"{ }", {}, {}, {}},
      // JumpIfFalse over the then-block and its Jump; the Jump over the else-block.
      {"{ if (a) { return 1 } else { return \"x\" } }",
       {4, 0, 0, 15, 0, 7, 2, 0, 0, 17, 16, 0, 4, 3, 0, 1, 17},
       {1},
       {"a", "x"}},
      {"{ if (false) { return true } }", {1, 15, 0, 2, 0, 17}, {}, {}},
      // Names and literals share one string pool; arguments come first, then the call.
      {"f(a, \"a\", 2, true)", {4, 0, 0, 3, 0, 0, 2, 0, 0, 0, 5, 0, 1, 4, 17}, {2}, {"a", "f"}},
      // Numbers closer than 0.0001 share the first constant written.
      {"1.00001 == 1.00005", {2, 0, 0, 2, 0, 0, 6, 17}, {1.00001f}, {}},
      {"1 == 1.0002 || 1.00009 < 1.0002", {2, 0, 0, 2, 0, 1, 6, 13, 0, 7, 2, 0, 0, 2, 0, 1, 9, 17}, {1, 1.0002f}, {}},
      {"g() > 0 && g() <= 0",
       {5, 0, 0, 0, 2, 0, 0, 8, 12, 0, 8, 5, 0, 0, 0, 2, 0, 0, 11, 17},
       {0},
       {"g"}},
  };
  for (const Case& c : cases) {
    const CompiledConditionProgram program = ConditionCompiler::Compile(c.Source);
    EXPECT_EQ(Bytes(program.Code().begin(), program.Code().end()), c.Code) << c.Source;
    EXPECT_EQ(std::vector<float>(program.NumberConstants().begin(), program.NumberConstants().end()), c.Numbers)
        << c.Source;
    EXPECT_EQ(std::vector<std::string>(program.StringConstants().begin(), program.StringConstants().end()), c.Strings)
        << c.Source;
    EXPECT_EQ(program.Source(), c.Source);
  }
}

TEST(ConditionCompiler, RefusesTextsBeyondTheBytecodeLimits) {
  const auto stringTerm = [](int i) { return "\"" + std::to_string(i) + "\""; };
  const auto numberTerm = [](int i) { return std::to_string(i); };
  const auto arguments = [](int count) { return "f(" + Chain(count, ",", [](int) { return std::string("1"); }) + ")"; };
  // The right operand of the || is "b" and then k times "&& b": 3 + 6k bytes to jump over.
  const auto jumpOver = [](int k) { return "a || b" + Repeat(" && b", k); };
  struct Case {
    std::string What;
    std::string Source;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {"65536 strings", Chain(65536, "||", stringTerm), "no error"},
      {"65537 strings", Chain(65537, "||", stringTerm), "[ConditionCompiler] More than 65536 string constants"},
      {"65536 numbers", Chain(65536, "||", numberTerm), "no error"},
      {"65537 numbers", Chain(65537, "||", numberTerm), "[ConditionCompiler] More than 65536 number constants"},
      {"255 arguments", arguments(255), "no error"},
      {"256 arguments", arguments(256), "[ConditionCompiler] Call of 'f' with 256 arguments; at most 255 are allowed"},
      {"jump of 65535", jumpOver(10922), "no error"},
      {"jump of 65541", jumpOver(10923), "[ConditionCompiler] Jump over 65541 bytes; at most 65535 are allowed"},
      {"long then-block", "{ if (a) { return " + jumpOver(10923) + " } }",
       "[ConditionCompiler] Jump over 65541 bytes; at most 65535 are allowed"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompileErrorOf(c.Source), c.Error) << c.What;
}

// An environment over a small game state, with its log.
class ConditionProgramTest : public ::testing::Test {
 protected:
  ConditionProgramTest()
      : log_(std::make_shared<std::vector<std::string>>()),
        env_(testsupport::MakeCapturingLoggerFactory(log_)->CreateLogger("ConditionProgram")) {
    env_.RegisterVariable("playerLevel", [this] { return ConditionValue::FromNumber(level_); });
    env_.RegisterVariable("isPremium", [this] { return ConditionValue::FromBool(premium_); });
    env_.RegisterVariable("packageName", [] { return ConditionValue::FromString("com.cairn.game"); });
    env_.RegisterFunction("IsOfferClaimed", 1, [](std::span<const ConditionValue, 8> a) {
      return ConditionValue::FromBool(a[0].Type == ConditionValueType::String && a[0].StringValue == "starter");
    });
  }

  bool Run(const std::string& source) { return env_.Execute(ConditionCompiler::Compile(source)); }
  ConditionValue Value(const std::string& source) {
    const CompiledConditionProgram program = ConditionCompiler::Compile(source);
    return env_.ExecuteInternal(program.Code(), program.NumberConstants(), program.StringConstants());
  }
  std::string TakeLog() {
    std::string text;
    for (const std::string& line : *log_) text += (text.empty() ? "" : "\n---\n") + line;
    log_->clear();
    return text;
  }
  static std::string VmError(const std::string& message, const std::string& source) {
    return "Error [ConditionProgram] VM error: " + message + "\nSource: " + source;
  }

  float level_ = 5;
  bool premium_ = true;
  std::shared_ptr<std::vector<std::string>> log_;
  ConditionProgramEnvironment env_;
};

TEST_F(ConditionProgramTest, EvaluatesConditionsAgainstTheGameState) {
  struct Case {
    std::string Source;
    float Level;
    bool Premium;
    bool Result;
  };
  const std::vector<Case> cases = {
      {"playerLevel >= 5 && isPremium", 5, true, true},
      {"playerLevel >= 5 && isPremium", 4, true, false},
      {"playerLevel >= 5 && isPremium", 5, false, false},
      {"{ }", 5, true, false},
      {"{ if (false) { return true } }", 5, true, false},  // falls through with an empty stack
      {"{ if (playerLevel < 5) { return false } return true }", 3, true, false},
      {"{ if (playerLevel < 5) { return false } return true }", 7, true, true},
      {"{ if (isPremium) { return false } else { return true } return false }", 1, false, true},
      {"{ return \"yes\" }", 5, true, true},  // a non-empty string is truthy
      {"{ return \"\" }", 5, true, false},
      // A Bool never equals a Number, nor a Number a String.
      {"isPremium == 1", 5, true, false},
      {"isPremium == true", 5, true, true},
      {"isPremium == true", 5, false, false},
      {"isPremium != false", 5, true, true},
      {"playerLevel == \"5\"", 5, true, false},
      {"playerLevel >= \"5\"", 5, true, true},  // the ordering operators convert
      {"\" +1.2e1 \" > 11.9", 5, true, true},
      {"\"-3\" < 0", 5, true, true},
      {"\"NaN\" <= 0 || \"nan\" > 0", 5, true, false},  // no ordering holds for not-a-number
      {"1.00001 == 1.00005", 5, true, true},
      {"1 == 1.00005", 5, true, true},
      {"1 == 1.0002", 5, true, false},
      {"!0", 5, true, true},
      {"!playerLevel", 0, true, true},
      {"!playerLevel", 3, true, false},
      {"!\"\"", 5, true, true},
      {"packageName == \"com.cairn.game\" && !IsOfferClaimed(\"starter\")", 5, true, false},
      {"IsOfferClaimed(\"other\") || IsOfferClaimed(packageName)", 5, true, false},
      {"isPremium && noSuchName", 5, false, false},  // && stops at the false left operand
      {"isPremium || noSuchName", 5, true, true},    // || stops at the true one
  };
  for (const Case& c : cases) {
    level_ = c.Level;
    premium_ = c.Premium;
    EXPECT_EQ(Run(c.Source), c.Result) << c.Source << " at level " << c.Level << ", premium " << c.Premium;
    EXPECT_EQ(TakeLog(), "") << c.Source;
  }
}

TEST_F(ConditionProgramTest, AndAndOrKeepTheirOperandValues) {
  struct Case {
    std::string Source;
    ConditionValueType Type;
    std::string Text;
  };
  const std::vector<Case> cases = {
      {"0 && x", ConditionValueType::Number, "0"},
      {"\"s\" || x", ConditionValueType::String, "s"},
      {"\"\" || 2.5", ConditionValueType::Number, "2.5"},
      {"1 && packageName", ConditionValueType::String, "com.cairn.game"},
      {"playerLevel > 1", ConditionValueType::Bool, "True"},
      {"!packageName", ConditionValueType::Bool, "False"},
      {"{ }", ConditionValueType::Bool, "False"},
  };
  for (const Case& c : cases) {
    const ConditionValue value = Value(c.Source);
    EXPECT_EQ(value.Type, c.Type) << c.Source;
    EXPECT_EQ(value.ToString(), c.Text) << c.Source;
  }
}

TEST_F(ConditionProgramTest, RunTimeFaultsAreLoggedAndCountAsFalse) {
  env_.RegisterFunction("Fail", 0, [](std::span<const ConditionValue, 8>) -> ConditionValue {
    throw std::runtime_error("the store is closed");
  });
  env_.RegisterFunction("Sum", 8, [](std::span<const ConditionValue, 8> a) {
    float sum = 0;
    for (const ConditionValue& v : a) sum += v.AsFloat();
    return ConditionValue::FromNumber(sum);
  });
  struct Case {
    std::string Source;
    bool Premium;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {"noSuchName", true, "Unknown variable 'noSuchName'"},
      {"nope(1)", true, "Unknown function 'nope'"},
      {"isPremium || noSuchName", false, "Unknown variable 'noSuchName'"},
      {"playerLevel > \"abc\"", true, "Cannot convert 'abc' to number"},
      {"packageName < 1", true, "Cannot convert 'com.cairn.game' to number"},
      {"Fail()", true, "the store is closed"},
      // A missing argument never reaches the function; neither does a surplus one.
      {"IsOfferClaimed()", true, "Function 'IsOfferClaimed' expects 1 argument, got 0"},
      {"IsOfferClaimed(\"a\", \"b\")", true, "Function 'IsOfferClaimed' expects 1 argument, got 2"},
      {"Sum(1, 2, 3, 4, 5, 6, 7, 8) == 36", true, ""},
      {"Sum(1, 2, 3, 4, 5, 6, 7, 8, 9) > 0", true, "Function 'Sum' called with 9 arguments; at most 8 are supported"},
      {"f(" + Chain(65, ",", [](int) { return std::string("1"); }) + ")", true, "Stack overflow: more than 64 values"},
  };
  for (const Case& c : cases) {
    premium_ = c.Premium;
    const bool result = Run(c.Source);
    if (c.Message.empty()) {
      EXPECT_TRUE(result) << c.Source;
      EXPECT_EQ(TakeLog(), "") << c.Source;
    } else {
      EXPECT_FALSE(result) << c.Source;
      EXPECT_EQ(TakeLog(), VmError(c.Message, c.Source)) << c.Source;
    }
  }
  // The source is reported as it was read: malformed bytes as U+FFFD.
  EXPECT_FALSE(Run("noSuchName == \"\xFF\""));
  EXPECT_EQ(TakeLog(), VmError("Unknown variable 'noSuchName'", "noSuchName == \"\xEF\xBF\xBD\""));
}

TEST_F(ConditionProgramTest, AFunctionSeesNoStaleArguments) {
  std::vector<ConditionValueType> seen;
  env_.RegisterFunction("Wide", 6, [](std::span<const ConditionValue, 8>) { return ConditionValue::True; });
  env_.RegisterFunction("Probe", 2, [&](std::span<const ConditionValue, 8> a) {
    seen.clear();
    for (const ConditionValue& v : a) seen.push_back(v.Type);
    return ConditionValue::FromBool(a[0].AsFloat() == 1 && a[1].StringValue == "x");
  });
  using T = ConditionValueType;
  EXPECT_TRUE(Run("Wide(\"a\", \"b\", \"c\", \"d\", \"e\", \"f\") && Probe(1, \"x\")"));
  EXPECT_EQ(seen, (std::vector<T>{T::Number, T::String, T::None, T::None, T::None, T::None, T::None, T::None}));
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(ConditionProgramTest, MalformedCodeFailsCleanly) {
  const std::vector<float> numbers = {1};
  const std::vector<std::string> strings = {"playerLevel"};
  struct Case {
    Bytes Code;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {{18}, "Unknown opcode 18"},
      {{0, 255}, "Unknown opcode 255"},
      {{2}, "Code ends inside an operand at 1"},
      {{5, 0, 0}, "Code ends inside an operand at 3"},
      {{2, 0, 1}, "Number constant 1 out of range"},
      {{4, 0, 7}, "String constant 7 out of range"},
      {{6}, "Stack underflow at 0"},
      {{0, 14, 17, 17}, ""},
      {{17}, "Stack underflow at 0"},
      {{0, 16, 0, 2, 17}, "Jump beyond the end of the code at 4"},
      {{1, 15, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    const CompiledConditionProgram program(c.Code, numbers, strings, "hand-made");
    EXPECT_FALSE(env_.Execute(program));
    EXPECT_EQ(TakeLog(), c.Message.empty() ? "" : VmError(c.Message, "hand-made")) << int(c.Code[0]);
  }
}

TEST_F(ConditionProgramTest, DeepAndLongTextsCompileAndRun) {
  const int depth = ConditionParser::MaxNestingDepth - 1;
  level_ = 7;
  // As deep as the cap allows, of each kind of nesting.
  EXPECT_TRUE(Run(Repeat("(", depth) + "playerLevel" + Repeat(")", depth) + " == 7"));
  EXPECT_TRUE(Run(Repeat("!", depth - 1) + "isPremium"));
  EXPECT_TRUE(Run("{" + Repeat(" if (isPremium) {", depth - 1) + " return true" + Repeat(" }", depth - 1) + " }"));
  // Chains are as long as the text: 100,000 operands.
  EXPECT_TRUE(Run(Chain(100'000, "||", [](int) { return std::string("!isPremium"); }) + " || isPremium"));
  EXPECT_FALSE(Run(Chain(100'000, "&&", [](int) { return std::string("isPremium"); }) + " && !isPremium"));
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(ConditionProgramTest, AGetterCannotReenterTheEnvironment) {
  const CompiledConditionProgram inner = ConditionCompiler::Compile("true");
  bool innerResult = true;
  env_.RegisterVariable("reenter", [&] {
    innerResult = env_.Execute(inner);
    return ConditionValue::True;
  });
  env_.RegisterVariable("register", [&] {
    env_.RegisterVariable("late", [] { return ConditionValue::True; });
    return ConditionValue::True;
  });
  EXPECT_TRUE(Run("reenter && isPremium"));
  EXPECT_FALSE(innerResult);
  EXPECT_EQ(TakeLog(), VmError("The environment is already running a program", "true"));
  EXPECT_FALSE(Run("register"));
  EXPECT_EQ(TakeLog(), VmError("Condition names cannot be registered while a program runs", "register"));
}

TEST(ConditionValue, ConvertsComparesAndPrints) {
  using T = ConditionValueType;
  const float inf = std::numeric_limits<float>::infinity();
  struct Conversion {
    std::string Text;
    std::optional<float> Number;
  };
  const std::vector<Conversion> conversions = {
      {"12", 12},     {" \t12\r\n", 12}, {"+1.5", 1.5f},    {"-2e3", -2000}, {"2.5E-1", 0.25f}, {".5", 0.5f},
      {"5.", 5},      {"007", 7},        {"1e40", inf},     {"-1e40", -inf}, {"1e-50", 0},      {"Infinity", inf},
      {"-infinity", -inf}, {"0.1", 0.1f},
      {"", std::nullopt},    {" ", std::nullopt},    {"1,000", std::nullopt}, {"e5", std::nullopt},
      {"1e", std::nullopt},  {"1e+", std::nullopt},  {"0x10", std::nullopt},  {"1.2.3", std::nullopt},
      {"- 1", std::nullopt}, {"++1", std::nullopt},  {"1 2", std::nullopt},   {"\xC2\xA0" "1", std::nullopt},
      {"inf", std::nullopt}, {"\xD9\xA3", std::nullopt},
  };
  for (const Conversion& c : conversions) EXPECT_EQ(ParseInvariantFloat(c.Text), c.Number) << c.Text;
  EXPECT_TRUE(std::isnan(*ParseInvariantFloat(" NaN ")));

  EXPECT_EQ(ConditionValue::FromString("4.5").AsFloat(), 4.5f);
  EXPECT_EQ(ConditionValue::True.AsFloat(), 1);
  for (const auto& [value, message] : std::vector<std::pair<ConditionValue, std::string>>{
           {ConditionValue::FromString("abc"), "Cannot convert 'abc' to number"},
           {ConditionValue::None, "Cannot convert None to number"}}) {
    try {
      (void)value.AsFloat();
      ADD_FAILURE() << message;
    } catch (const ConditionRuntimeError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }

  struct Truth {
    ConditionValue Value;
    bool Truthy;
    std::string Text;
  };
  const std::vector<Truth> truths = {
      {ConditionValue::True, true, "True"},
      {ConditionValue::False, false, "False"},
      {ConditionValue::None, false, "none"},
      {ConditionValue::FromNumber(0), false, "0"},
      {ConditionValue::FromNumber(-0.0f), false, "-0"},
      {ConditionValue::FromNumber(0.5f), true, "0.5"},
      {ConditionValue::FromNumber(1e20f), true, "1E+20"},
      {ConditionValue::FromNumber(std::nanf("")), true, "NaN"},
      {ConditionValue::FromNumber(-inf), true, "-Infinity"},
      {ConditionValue::FromString(""), false, ""},
      {ConditionValue::FromString("0"), true, "0"},
  };
  for (const Truth& t : truths) {
    EXPECT_EQ(t.Value.AsBool(), t.Truthy) << t.Text;
    EXPECT_EQ(t.Value.ToString(), t.Text);
  }

  EXPECT_EQ(ConditionValue::FromBool(true), ConditionValue::True);
  EXPECT_EQ(ConditionValue::FromNumber(2), ConditionValue::FromNumber(2.00009f));
  EXPECT_NE(ConditionValue::FromNumber(2), ConditionValue::FromNumber(2.0002f));
  EXPECT_NE(ConditionValue::True, ConditionValue::FromNumber(1));
  EXPECT_NE(ConditionValue::FromNumber(5), ConditionValue::FromString("5"));
  EXPECT_NE(ConditionValue::FromString("a"), ConditionValue::FromString("A"));
  EXPECT_EQ(ConditionValue::None, (ConditionValue{T::None, 3, {}}));
}

}  // namespace
}  // namespace cairn::conditions
