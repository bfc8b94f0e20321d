/*
 * Builds command delegates from descriptors of module methods, runs them on serialized argument
 * arrays and checks what reaches the module, the result holder and the caller. The helpers form
 * one path: a method becomes a descriptor, the factory turns that into a delegate, and the
 * delegate decodes the arrays and calls the method on the module it is handed. The modules here
 * record their calls, so a test can tell a refused command from one that ran. The last tests cover
 * how the delegate's class is chosen and the limit of seven parameters.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "core/commands/command_delegates.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "tests/support/logic_core/fake_modules.h"
#include "core/formats/format_error.h"

namespace cairn {
namespace {

// Methods leave their traces in the public fields. Only None, Two and TwoR count calls, so a test
// of another method must look at Sum, the result or the error instead.
class WideModule final : public ISharedModule {
 public:
  CAIRN_MODULE(WideModule, "Tests.Delegates.WideModule");
  void None() { ++Calls; }
  void Two(int32_t a, std::string b) {
    ++Calls;
    Sum += a;
    Text += b;
  }
  int32_t TwoR(int32_t a, int32_t b) {
    ++Calls;
    return a * b;
  }
  // Only the last parameter is used, so the sum shows whether the seventh array arrived in the
  // seventh place.
  void Seven(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t b) { Sum += b; }
  int32_t SevenR(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t b) { return b; }
  // One parameter over the limit, in a void and a returning form; these exist to be refused when a
  // delegate is created, and their bodies are not reached.
  void Eight(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
  int32_t EightR(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
  void Throws(int32_t) { throw std::runtime_error("from the method"); }

  int32_t Calls = 0;
  int32_t Sum = 0;
  std::string Text;
};

class OtherModule final : public ISharedModule {
 public:
  CAIRN_MODULE(OtherModule, "Tests.Delegates.OtherModule");
};

// Shared by the encoding helper and the delegates, so arguments are written and read by the same
// rules.
const testsupport::TestSerializer kSerializer;

// Callers name T explicitly so that the bytes match the parameter's declared type; a different T
// is how a test makes an undecodable argument.
template <class T>
Bytes Arg(const T& v) {
  return kSerializer.Serialize<T>(v);
}

// The method is a template argument, so its parameter and return types are known at compile time.
// The name matters only to tests that look at it, hence the default.
template <auto Method>
std::unique_ptr<ICommandDelegate> Make(std::string_view name = "m") {
  return ModuleCommandExecutorsFactory::CreateDelegate(DescribeMethod<Method>(name));
}

// The cast to a reference throws std::bad_cast if the delegate lacks this entry. Delegates of
// returning methods have it too, and drop the value.
ICommandDelegateVoid& AsVoid(const std::unique_ptr<ICommandDelegate>& d) { return dynamic_cast<ICommandDelegateVoid&>(*d); }

TEST(CommandDelegates, NoParametersReadNeitherDataNorSerializer) {
  WideModule m;
  auto d = Make<&WideModule::None>();
  AsVoid(d).Execute(&m, nullptr, nullptr);
  CommandParams::value_type empty;
  AsVoid(d).Execute(&m, nullptr, &empty);
  // With a null serializer this byte could not be decoded, so a successful call shows that it was
  // not looked at.
  CommandParams::value_type garbage{Bytes{std::byte{1}}};
  AsVoid(d).Execute(&m, nullptr, &garbage);
  EXPECT_EQ(m.Calls, 3);
}

TEST(CommandDelegates, DecodesEachParameterAsItsDeclaredTypeAndIgnoresExtraArrays) {
  WideModule m;
  auto d = Make<&WideModule::Two>();
  // The third array has no parameter to go to: the sum stays 4, not 104.
  CommandParams::value_type data{Arg<int32_t>(4), Arg<std::string>("ab"), Arg<int32_t>(100)};
  AsVoid(d).Execute(&m, &kSerializer, &data);
  EXPECT_EQ(m.Sum, 4);
  EXPECT_EQ(m.Text, "ab");
}

TEST(CommandDelegates, MissingArraysFailBeforeTheMethodRuns) {
  WideModule m;
  auto d = Make<&WideModule::Two>();
  CommandParams::value_type one{Arg<int32_t>(4)};
  EXPECT_THROW(AsVoid(d).Execute(&m, &kSerializer, &one), IndexOutOfRangeError);
  EXPECT_THROW(AsVoid(d).Execute(&m, &kSerializer, nullptr), NullReferenceError);
  CommandParams::value_type bad{Arg<std::string>("not a number"), Arg<std::string>("x")};
  EXPECT_THROW(AsVoid(d).Execute(&m, &kSerializer, &bad), formats::SerializationError)
      << "an undecodable argument fails with the serializer's error";
  // nil in an argument's place has no bytes to decode; an empty element is left to the serializer.
  CommandParams::value_type nilSecond{Arg<int32_t>(4), std::nullopt};
  // Caught by hand because the text is checked as well as the type. Arguments are counted from 1,
  // so the missing element at index 1 is reported as argument 2.
  try {
    AsVoid(d).Execute(&m, &kSerializer, &nilSecond);
    ADD_FAILURE() << "an absent element ran the method";
  } catch (const NullReferenceError& e) {
    EXPECT_STREQ(e.what(), "The command's argument 2 is absent.");
  }
  CommandParams::value_type emptySecond{Arg<int32_t>(4), Bytes{}};
  EXPECT_THROW(AsVoid(d).Execute(&m, &kSerializer, &emptySecond), formats::SerializationError);
  // Five executions have failed by now. In three of them the first argument, 4, was readable, yet
  // nothing was added: all arguments must be decoded before the method is called.
  EXPECT_EQ(m.Calls, 0);
  EXPECT_EQ(m.Sum, 0);
}

TEST(CommandDelegates, ModuleOfAnotherTypeIsAnInvalidCast) {
  OtherModule other;
  auto d = Make<&WideModule::None>();
  EXPECT_THROW(AsVoid(d).Execute(&other, nullptr, nullptr), InvalidCastError);
  EXPECT_THROW(AsVoid(d).Execute(nullptr, nullptr, nullptr), NullReferenceError) << "no module: no call";
}

TEST(CommandDelegates, ReturnValueGoesToTheHolderAndNothingElseOfIt) {
  WideModule m;
  auto d = Make<&WideModule::TwoR>();
  auto* typed = dynamic_cast<ICommandDelegateOf<int32_t>*>(d.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(dynamic_cast<ICommandDelegateOf<int64_t>*>(d.get()), nullptr) << "the result type is invariant";
  CommandResult<int32_t> result;
  // The code and hash are filled in beforehand so that a delegate writing to them would show; only
  // Result may change, here to 6 * 7 = 42.
  result.ResultCode = CommandResultCode::HashMismatch;
  result.Hash = 77;
  CommandParams::value_type data{Arg<int32_t>(6), Arg<int32_t>(7)};
  typed->Execute(&m, &kSerializer, &data, result);
  EXPECT_EQ(result.Result, 42);
  EXPECT_EQ(result.ResultCode, CommandResultCode::HashMismatch);
  EXPECT_EQ(result.Hash, 77);

  // Through the dropping entry the method runs once and its value is dropped.
  AsVoid(d).Execute(&m, &kSerializer, &data);
  EXPECT_EQ(m.Calls, 2);
}

TEST(CommandDelegates, MethodErrorPassesThroughAndLeavesTheHolder) {
  WideModule m;
  auto d = Make<&WideModule::Throws>();
  CommandParams::value_type data{Arg<int32_t>(1)};
  EXPECT_THROW(AsVoid(d).Execute(&m, &kSerializer, &data), std::runtime_error);
  auto r = Make<&WideModule::TwoR>();
  CommandResult<int32_t> holder;
  // A value set beforehand shows that the failed call did not write to the holder, not even a
  // default.
  holder.Result = 9;
  CommandParams::value_type short1{Arg<int32_t>(1)};
  EXPECT_THROW(dynamic_cast<ICommandDelegateOf<int32_t>&>(*r).Execute(&m, &kSerializer, &short1, holder),
               IndexOutOfRangeError);
  EXPECT_EQ(holder.Result, 9);
}

TEST(CommandDelegates, VoidMethodHasNoTypedEntry) {
  auto d = Make<&WideModule::Two>();
  EXPECT_EQ(dynamic_cast<ICommandDelegateOf<TVoid>*>(d.get()), nullptr);
  EXPECT_EQ(dynamic_cast<ICommandDelegateOf<int32_t>*>(d.get()), nullptr);
}

TEST(CommandDelegates, ClassChosenByReturnAndParameterCountWithTypeArgumentsInOrder) {
  using I = int32_t;
  auto v7 = Make<&WideModule::Seven>();
  // Applied to a reference to a polymorphic object, typeid gives the class the factory really
  // created, not the interface.
  const auto& v7Ref = *v7;
  EXPECT_EQ(typeid(v7Ref), typeid(CommandDelegateVoid<WideModule, I, I, I, I, I, I, I>));
  auto r7 = Make<&WideModule::SevenR>();
  const auto& r7Ref = *r7;
  // Eight type arguments for seven parameters: the returning class also takes the result type.
  EXPECT_EQ(typeid(r7Ref), typeid(CommandDelegate<WideModule, I, I, I, I, I, I, I, I>));
  auto two = Make<&WideModule::Two>();
  const auto& twoRef = *two;
  EXPECT_EQ(typeid(twoRef), typeid(CommandDelegateVoid<WideModule, int32_t, std::string>));
  // The delegate's signature takes the module by reference ahead of the method's own parameters.
  EXPECT_EQ(two->DelegateType(), std::type_index(typeid(void (*)(WideModule&, int32_t, std::string))));

  WideModule m;
  CommandParams::value_type data;
  for (int i = 1; i <= 7; ++i) data.push_back(Arg<int32_t>(i));
  AsVoid(v7).Execute(&m, &kSerializer, &data);
  // The arrays hold 1 to 7 in order, so 7 means that the last array reached the last parameter.
  EXPECT_EQ(m.Sum, 7);
}

TEST(CommandDelegates, MoreThanSevenParametersIsNotImplemented) {
  auto message = [](const MethodDescriptor& d) {
    try {
      ModuleCommandExecutorsFactory::CreateDelegate(d);
    } catch (const NotImplementedError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  // The message is the parameter count followed by whether the method returns void.
  EXPECT_EQ(message(DescribeMethod<&WideModule::Eight>("Eight")), "8 True");
  EXPECT_EQ(message(DescribeMethod<&WideModule::EightR>("EightR")), "8 False");
}

class EightParamsModule final : public ISharedModule {
 public:
  CAIRN_MODULE(EightParamsModule, "Tests.Delegates.EightParamsModule");
  CAIRN_COMMANDS(CAIRN_COMMAND(Eight));
  void Eight(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
};

TEST(CommandDelegates, EightParametersStopTheIndex) {
  try {
    // The error has to come out of this statement, while the index is being built, and not wait
    // until the command is first executed.
    SharedLogicHashMaps maps(CodeLibrary("x").AddModule<EightParamsModule>());
    FAIL();
  } catch (const NotImplementedError& e) {
    EXPECT_STREQ(e.what(), "8 True");
  }
}

TEST(CommandDelegates, EachCreationIsANewDelegateAndOneServesManyModules) {
  auto a = Make<&WideModule::None>();
  auto b = Make<&WideModule::None>();
  EXPECT_NE(a.get(), b.get());
  WideModule m1, m2;
  AsVoid(a).Execute(&m1, nullptr, nullptr);
  AsVoid(a).Execute(&m2, nullptr, nullptr);
  AsVoid(b).Execute(&m2, nullptr, nullptr);
  EXPECT_EQ(m1.Calls, 1);
  // One call came through each delegate, while the first delegate had already served the other
  // module: the target is taken from each call and not kept.
  EXPECT_EQ(m2.Calls, 2);
}

}  // namespace
}  // namespace cairn
