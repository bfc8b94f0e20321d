// Callback results: the builders, the conversions between the three forms, their text forms and
// the completed tasks.

#include "framework/services/callback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cairn {
namespace {

// Reduces callbacks with different data types to one comparable snapshot, so a single table can
// hold Callback<>, Callback<int> and Callback<bool, float> side by side. Of takes the snapshot and
// ExpectOutcome compares its flag and error with a Want. Attached data is not part of the
// snapshot, so the tests read it separately through Data, Data1 or the output parameters. The
// tests share no state and can run in any order.
struct Outcome {
  bool isSuccess;
  std::string error;
  std::string text;
};

template <class... T>
Outcome Of(const Callback<T...>& c) {
  return {c.IsSuccess(), c.Error(), c.ToString()};
}

struct Want {
  bool isSuccess;
  std::string error;
};

// The text form is left out here because Want has no field for it; the table test compares it on
// its own.
void ExpectOutcome(const Outcome& got, const Want& want) {
  EXPECT_EQ(got.isSuccess, want.isSuccess);
  EXPECT_EQ(got.error, want.error);
}

TEST(CallbackTest, TheBuildersAndTheZeroValueGiveTheTable) {
  struct Case {
    const char* name;
    Outcome got;
    Want want;
    const char* text;
  };
  // The text follows the flag: a success reads "Success", and a failure reads "Error: " followed
  // by its error. Failed.With("late", 7) therefore gives "Error: late", while an empty error
  // leaves the bare prefix with its trailing space.
  const std::vector<Case> cases = {
      {"zero value", Of(Callback<>()), {false, ""}, "Error: "},
      {"zero value with data", Of(Callback<int>()), {false, ""}, "Error: "},
      {"constructor without text", Of(Callback<>(false)), {false, ""}, "Error: "},
      {"Success", Of(Callback<>(Callback<>::Success)), {true, ""}, "Success"},
      {"Failed", Of(Callback<>(Callback<>::Failed)), {false, ""}, "Error: "},
      {"WithError empty", Of(Callback<>::Failed.WithError({})), {false, ""}, "Error: "},
      {"WithError", Of(Callback<>::Failed.WithError("No connection")), {false, "No connection"}, "Error: No connection"},
      {"Success.With", Of(Callback<>::Success.With(7)), {true, ""}, "Success"},
      {"Success.With two", Of(Callback<>::Success.With(true, 1.5f)), {true, ""}, "Success"},
      {"Failed.With", Of(Callback<>::Failed.With("late", 7)), {false, "late"}, "Error: late"},
      {"Failed.With two", Of(Callback<>::Failed.With("late", true, 1.5f)), {false, "late"}, "Error: late"},
      {"Failed.Without", Of(Callback<>::Failed.Without(7)), {false, ""}, "Error: "},
      {"T::Success", Of(Callback<std::string>::Success("any data")), {true, ""}, "Success"},
      {"T::Failed", Of(Callback<std::string>::Failed("bad")), {false, "bad"}, "Error: bad"},
      // From turns even a success into a failure, keeping its (empty) text.
      {"From success", Of(Callback<>::Failed.From(Callback<>::Success.With(3))), {false, ""}, "Error: "},
      {"From two", Of(Callback<>::Failed.From(Callback<>::Failed.With("x", 1, 2))), {false, "x"}, "Error: x"},
  };
  for (const Case& c : cases) {
    // Names the row in failure output, since a mismatch inside ExpectOutcome is reported at the
    // helper's own line.
    SCOPED_TRACE(c.name);
    ExpectOutcome(c.got, c.want);
    EXPECT_EQ(c.got.text, c.text);
  }
  EXPECT_TRUE(Callback<>().IsFailed());
  EXPECT_EQ(Callback<int>::Success(99).ToString(), "Success");
  // The extra parentheses keep the comma in Callback<int, int> from splitting the macro's
  // arguments.
  EXPECT_EQ((Callback<int, int>(false, 1, 2, "both").ToString()), "Error: both");
}

TEST(CallbackTest, DataTravelsWithFailuresAndSuccesses) {
  int data = 0;
  EXPECT_TRUE(Callback<>::Failed.With("late", 42).IsFailed(data));
  EXPECT_EQ(data, 42);
  // The output parameter is written even when the answer is false: data goes from 42 to 17
  // although this callback has not failed.
  EXPECT_FALSE(Callback<>::Success.With(17).IsFailed(data));
  EXPECT_EQ(data, 17);
  EXPECT_EQ(Callback<>::Failed.Without(std::string("kept")).Data(), "kept");

  for (const Callback<bool, float>& pair : {Callback<>::Success.With(true, 2.5f), Callback<>::Failed.With("x", true, 2.5f)}) {
    // The outputs start at values other than the expected true and 2.5, so an accessor that left
    // one unwritten would be noticed.
    bool a = false;
    float b = 0;
    bool c = false;
    float d = 0;
    // Success and IsFailed give opposite answers for the same callback, yet both fill their
    // outputs.
    EXPECT_NE(pair.Success(a, b), pair.IsFailed(c, d));
    EXPECT_EQ(pair.Success(a, b), pair.IsSuccess());
    EXPECT_TRUE(a && c);
    EXPECT_EQ(b, 2.5f);
    EXPECT_EQ(d, 2.5f);
  }
}

TEST(CallbackTest, ConversionsKeepTheOutcomeAndMoveTheData) {
  const Callback<bool, float> loaded(false, true, 3.25f, "slow");
  // The target type selects which value is kept: Callback<float> takes the second (3.25),
  // Callback<bool> the first (true), and Callback<> drops both. The flag and "slow" survive in
  // each case.
  const Callback<float> seconds = loaded;
  const Callback<bool> flag = loaded;
  const Callback<> plain = loaded;
  ExpectOutcome(Of(seconds), {false, "slow"});
  EXPECT_EQ(seconds.Data(), 3.25f);
  ExpectOutcome(Of(flag), {false, "slow"});
  EXPECT_TRUE(flag.Data());
  ExpectOutcome(Of(plain), {false, "slow"});
  // Error text is carried over even on a success.
  ExpectOutcome(Of(Callback<>(Callback<int>(true, 5, "kept"))), {true, "kept"});

  // A plain value and the success builder give the forms with data their default data.
  const Callback<int> fromSuccess = Callback<>::Success;
  ExpectOutcome(Of(fromSuccess), {true, ""});
  EXPECT_EQ(fromSuccess.Data(), 0);
  const Callback<std::string, bool> pairFromSuccess = Callback<>::Success;
  EXPECT_TRUE(pairFromSuccess.IsSuccess());
  EXPECT_EQ(pairFromSuccess.Data(), "");
  EXPECT_FALSE(pairFromSuccess.Data1());
  // The failure keeps its error "offline" while the data it never had becomes false and 0.0.
  const Callback<bool, float> pairFromFailure = Callback<>::Failed.WithError("offline");
  ExpectOutcome(Of(pairFromFailure), {false, "offline"});
  EXPECT_FALSE(pairFromFailure.Data());
  EXPECT_EQ(pairFromFailure.Data1(), 0.0f);
  const Callback<std::string> oneFromFailure = Callback<>::Failed.WithError("offline");
  ExpectOutcome(Of(oneFromFailure), {false, "offline"});
}

TEST(CallbackTest, ParamsAttachesDataToAnOutcome) {
  const Callback<int> failed = CallbackExtensions::Params(Callback<>::Failed.WithError("e"), 4);
  ExpectOutcome(Of(failed), {false, "e"});
  EXPECT_EQ(failed.Data(), 4);
  const Callback<int> succeeded = CallbackExtensions::Params(Callback<>(Callback<>::Success), 5);
  ExpectOutcome(Of(succeeded), {true, ""});
  EXPECT_EQ(succeeded.Data(), 5);
  const Callback<int, std::string> two = CallbackExtensions::Params(Callback<>(), 1, std::string("b"));
  ExpectOutcome(Of(two), {false, ""});
  EXPECT_EQ(two.Data1(), "b");
  // Data already attached stays in front: 9 remains Data, and the added true becomes Data1.
  const Callback<int, bool> second = CallbackExtensions::Params(Callback<int>(false, 9, "e"), true);
  ExpectOutcome(Of(second), {false, "e"});
  EXPECT_EQ(second.Data(), 9);
  EXPECT_TRUE(second.Data1());
}

TEST(CallbackTest, EveryAsTaskIsANewCompletedTask) {
  const Callback<int> value(true, 8);
  const async::Task<Callback<int>> first = CallbackExtensions::AsTask(value);
  const async::Task<Callback<int>> second = CallbackExtensions::AsTask(value);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  ASSERT_TRUE(second.IsCompletedSuccessfully());
  // Compares the identity of the shared states, not their contents: both tasks hold 8, but
  // completing or observing one does not involve the other.
  EXPECT_NE(first.State(), second.State());
  EXPECT_EQ(first.Result().Data(), second.Result().Data());
  const async::Task<Callback<>> success = Callback<>::Success.AsTask();
  ASSERT_TRUE(success.IsCompletedSuccessfully());
  ExpectOutcome(Of(success.Result()), {true, ""});
  EXPECT_NE(success.State(), Callback<>::Success.AsTask().State());
}

}  // namespace
}  // namespace cairn
