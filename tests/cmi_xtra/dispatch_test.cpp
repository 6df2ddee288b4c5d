// Call by selector: every handler of the registered table is reached by its selector with its
// arguments fetched in order; unknown selectors fail and leave the result alone; a host that
// withholds its value interface, or converts texts carelessly, is survived.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "director_host.h"
#include "tests/support/file_bytes.h"
#include "lesson_fixture.h"

namespace {

using director_host::Argument;
using director_host::LingoObject;
using director_host::Visible;

// Adds a whole launch file to each test on top of the loaded, registered host that LessonTest
// gives, and reads back the output file that the launch file names.
class Dispatch : public director_host::LessonTest {
 public:
  // A fatal failure in the base SetUp means the Xtra did not load or register, so no launch file
  // is written for a host that cannot run.
  void SetUp() override {
    LessonTest::SetUp();
    if (HasFatalFailure()) return;
    director_host::WriteProfileFile(launch, LaunchText());
  }
  // Reads one key of result.cmi through the profile functions; the tests expect the empty text
  // where nothing was written.
  std::string Output(const std::string& section, const std::string& key) {
    return director_host::ProfileValue(dir.File("result.cmi"), section, key);
  }
};

// The header line the interactions file must start with: thirteen quoted column names, which the
// Ex variant extends with its own extra names.
const std::string interactionColumns =
    "\"course_id\",\"student_id\",\"lesson_id\",\"date\",\"time\",\"interaction_id\",\"objective_id\","
    "\"type_interaction\",\"correct_response\",\"student_response\",\"result\",\"weighting\",\"latency\"";

// Rows follow the registered message table, so the handler of row n answers selector n, and every
// handler is called once with its arguments and checked.
TEST_F(Dispatch, EverySelectorRunsItsHandler) {
  using Result = std::variant<std::monostate, std::string, std::int32_t>;
  struct Row {
    const char* handler;
    std::vector<Argument> arguments;
    Result result;  // monostate: the result is left untouched
    // What the handler left in the output, interactions or launch file; null for getters.
    std::function<void(Dispatch&)> check;
  };
  // Builds a check of one key of result.cmi, and names that section and key in any failure.
  auto outputValue = [](const char* section, const char* key, const char* value) {
    return [=](Dispatch& t) { EXPECT_EQ(t.Output(section, key), value) << "[" << section << "] " << key; };
  };
  auto outputBytes = [](const char* bytes) {
    return [=](Dispatch& t) {
      EXPECT_EQ(Visible(testing_support::ReadFileIfAny(t.dir.File("result.cmi")).value_or("<none>")),
                Visible(bytes));
    };
  };
  auto csvBytes = [](std::string bytes) {
    return [=](Dispatch& t) {
      EXPECT_EQ(Visible(testing_support::ReadFileIfAny(t.dir.File("interactions.csv")).value_or("<none>")),
                Visible(bytes));
    };
  };
  // The line one interaction must add: course and student come from the launch file, the lesson id
  // stays empty because the launch text has none, and the ten arguments follow in order.
  const std::string record =
      "\"PHYS1\",\"S042\",\"\",\"24/05/"
      "99\",\"10:15:00\",\"q1\",\"waves\",\"C\",\"b\",\"a\",\"W\",\"1\",\"00:00:12\"";
  const std::vector<Argument> interaction = {"24/05/99", "10:15:00", "q1", "waves", "C",
                                             "b",        "a",        "W",  "1",     "00:00:12"};
  // The extra text holds name=value lines split by CR LF, and each name becomes one more column:
  // "tries" with "2" and "hint" with "no".
  std::vector<Argument> interactionEx = interaction;
  interactionEx.push_back("tries=2\r\nhint=no");

  // Worked numbers: LMGetTime turns Time=00:12:30 into 12*60+30 = 750 seconds, and LMSetTime turns
  // 3725 seconds into 1 h 2 min 5 s, "01:02:05".
  const Row rows[] = {
      // 1
      {"LMGetUserID", {}, std::string("S042"), nullptr},
      {"LMGetUserName", {}, std::string("Eleni Papadopoulou"), nullptr},
      {"LMGetLocation", {}, std::string("page3"), nullptr},
      {"LMGetStatus", {}, std::string("incomplete"), nullptr},
      // 5
      {"LMGetScore", {}, 55, nullptr},
      {"LMGetAttempt", {}, 2, nullptr},
      {"LMGetData", {}, std::string("step=4"), nullptr},
      {"LMGetConfig", {}, std::string("mode=lab"), nullptr},
      {"LMGetPath", {}, std::string("C:\\private"), nullptr},
      // 10
      {"LMGetTime", {}, 750, nullptr},
      {"LMIsCompleted", {}, 0, nullptr},
      {"LMIsStarted", {}, 1, nullptr},
      {"LMSetLocation", {"page9"}, {}, outputValue("Core", "Lesson_Location", "page9")},
      {"LMSetStatus", {"browsed"}, {}, outputValue("Core", "Lesson_Status", "browsed")},
      // 15
      {"LMSetScore", {85}, {}, outputValue("Core", "Score", "85")},
      {"LMSetData", {"step=9\rdone"}, {}, outputBytes("[Core_Lesson]\r\nstep=9\r\ndone")},
      {"LMSetTime", {3725}, {}, outputValue("Core", "Time", "01:02:05")},
      {"LMSetCompleted", {}, {}, outputValue("Core", "Lesson_Status", "C")},
      {"LMSetStarted", {}, {}, outputValue("Core", "Lesson_Status", "I")},
      // 20
      {"LMReadComplete",
       {},
       {},
       [](Dispatch& t) {
         // Reading is complete once the launch file is gone.
         EXPECT_FALSE(testing_support::PathExists(t.launch)) << "the launch file is still there";
       }},
      {"LMIsPassed", {}, 0, nullptr},
      {"LMIsFailed", {}, 0, nullptr},
      {"LMGetCourseID", {}, std::string("PHYS1"), nullptr},
      {"LMGetObjCount", {}, 3, nullptr},
      // 25: from here objective i stands for the i-th key found: 0, 3, 7
      {"LMGetObjID", {2}, std::string("waves"), nullptr},
      {"LMGetObjScore", {2}, 70, nullptr},
      {"LMGetObjStatus", {2}, std::string("passed"), nullptr},
      {"LMIsObjCompleted", {1}, 1, nullptr},
      {"LMIsObjStarted", {3}, 1, nullptr},
      // 30
      {"LMIsObjPassed", {2}, 1, nullptr},
      {"LMIsObjFailed", {2}, 0, nullptr},
      {"LMGetAttemptScore", {1}, 30, nullptr},
      {"LMGetAttemptStatus", {1}, std::string("passed"), nullptr},
      {"LMIsAttemptCompleted", {1}, 0, nullptr},
      // 35
      {"LMIsAttemptStarted", {1}, 0, nullptr},
      {"LMIsAttemptPassed", {1}, 1, nullptr},
      {"LMIsAttemptFailed", {1}, 0, nullptr},
      {"LMGetMasteryScore", {}, 60, nullptr},
      {"LMGetCustomField", {"Custom", "colour"}, std::string("blue"), nullptr},
      // 40
      {"LMGetDemographics", {"city"}, std::string("Patra"), nullptr},
      {"LMSetPassed", {}, {}, outputValue("Core", "Lesson_Status", "P")},
      {"LMSetFailed", {}, {}, outputValue("Core", "Lesson_Status", "F")},
      {"LMSetTimedOut", {}, {}, outputValue("Core", "Lesson_Status", "incomplete,T")},
      {"LMSetLoggedOut", {}, {}, outputValue("Core", "Lesson_Status", "incomplete,L")},
      // 45
      {"LMSetObj",
       {2, "waves2", 95, "", 0, 1, 0, 0},
       {},
       [](Dispatch& t) {
         // Objective 2 is the third key the launch file lists (0, 3, 7), so the handler writes the
         // .3 keys.
         EXPECT_EQ(t.Output("Objectives_Status", "J_ID.3"), "waves2");
         EXPECT_EQ(t.Output("Objectives_Status", "J_STATUS.3"), "c");
         EXPECT_EQ(t.Output("Objectives_Status", "J_SCORE.3"), "95");
       }},
      {"LMAddComment", {7, "well done"}, {}, outputBytes("[comments]\r\n<7>well done<e.7>")},
      {"LMAddInteraction", interaction, {}, csvBytes(interactionColumns + "\r\n" + record + "\r\n")},
      {"LMAddInteractionEx",
       interactionEx,
       {},
       csvBytes(interactionColumns + ",\"tries\",\"hint\"\r\n" + record + ",\"2\",\"no\"\r\n")},
      {"LMSetCustomField", {"Custom", "colour", "red"}, {}, outputValue("Custom", "colour", "red")},
  };
  // Selectors are row positions, so a missing or extra row would shift every selector after it;
  // the count must match the table's 49 handlers.
  ASSERT_EQ(std::size(rows), 49u);

  // One instance serves every row; the files are reset before each row, so no row sees what an
  // earlier one wrote.
  LingoObject lingo(host);
  ASSERT_TRUE(lingo.Ready());
  for (size_t row = 0; row < std::size(rows); ++row) {
    const Row& r = rows[row];
    SCOPED_TRACE("row " + std::to_string(row + 1) + " " + r.handler);
    // Checks the table order before the call, so a mismatch stops at the first row that is out of
    // place and not at a wrong result.
    ASSERT_EQ(host.SelectorOf(r.handler), static_cast<std::int32_t>(row + 1));
    // Each row starts from the same launch file and from no output files, because setters and
    // LMReadComplete change or remove them.
    director_host::WriteProfileFile(launch, LaunchText());
    director_host::RemoveFile(dir.File("result.cmi"));
    director_host::RemoveFile(dir.File("interactions.csv"));

    // Values itself makes the arguments through the value interface; clearing the log afterwards
    // leaves only the conversions the Xtra asks for.
    const std::vector<moa::HostValue> values = host.Values(r.arguments);
    host.values.log.clear();
    const director_host::CallOutcome outcome =
        host.Call(lingo.Scripting(), static_cast<std::int32_t>(row + 1), values);
    EXPECT_EQ(outcome.status, moa::errNone);

    // Arguments are fetched first to last, each exactly once.
    std::vector<std::pair<int, std::uint32_t>> fetched;
    // Only the fetching slots are kept; the conversion that makes the result is a different slot
    // and is left out.
    for (const auto& c : host.values.log) {
      if (c.slot == director_host::slotValueToInteger || c.slot == director_host::slotStringLength ||
          c.slot == director_host::slotValueToString) {
        fetched.push_back({c.slot, c.value.word[1]});
      }
    }
    // An integer argument costs one ValueToInteger, and a text costs StringLength and then
    // ValueToString on the same value; word[1] tells which argument was read.
    std::vector<std::pair<int, std::uint32_t>> expected;
    for (size_t n = 0; n < values.size(); ++n) {
      if (std::holds_alternative<std::int32_t>(r.arguments[n])) {
        expected.push_back({director_host::slotValueToInteger, values[n].word[1]});
      } else {
        expected.push_back({director_host::slotStringLength, values[n].word[1]});
        expected.push_back({director_host::slotValueToString, values[n].word[1]});
      }
    }
    EXPECT_EQ(fetched, expected);

    // The defaults -999 and "<no text>" make a missing result, or a result of the other kind, fail
    // the check with a readable value.
    if (const auto* text = std::get_if<std::string>(&r.result)) {
      EXPECT_EQ(host.values.AsString(outcome.result).value_or("<no text>"), *text);
    } else if (const auto* integer = std::get_if<std::int32_t>(&r.result)) {
      EXPECT_EQ(host.values.AsInteger(outcome.result).value_or(-999), *integer);
    } else {
      EXPECT_EQ(outcome.result.word[0], director_host::kindUntouched) << "a handler without a result set one";
    }
    if (r.check) r.check(*this);
  }
  // Any slot of the value table that the host does not implement counts here, summed over all 49
  // calls.
  EXPECT_EQ(host.values.unexpectedCalls, 0);
}

TEST_F(Dispatch, UnknownSelectorsFailAndLeaveTheResultAlone) {
  LingoObject lingo(host);
  ASSERT_TRUE(lingo.Ready());
  struct Case {
    std::int32_t selector;
    moa::MoaError status;
  };
  // The table has 49 handlers, so 50 and above, negatives and the minimum are out of range;
  // selector 0 is accepted but runs nothing.
  const Case cases[] = {
      {50, moa::errUnknownSelector},
      {-1, moa::errUnknownSelector},
      {1000, moa::errUnknownSelector},
      {INT32_MIN, moa::errUnknownSelector},
      {0, moa::errNone},  // 5: the "new" line
  };
  // A call may query the value interface, but it must release it again, so the balance stays at
  // this count.
  const int references = host.values.references;
  for (size_t row = 0; row < std::size(cases); ++row) {
    SCOPED_TRACE("row " + std::to_string(row) + " selector " + std::to_string(cases[row].selector));
    host.values.log.clear();
    // Arguments are passed even to rejected selectors, to show that none of them is converted.
    const auto outcome = host.Call(lingo.Scripting(), cases[row].selector, host.Values({"x", 1}));
    EXPECT_EQ(outcome.status, cases[row].status);
    EXPECT_EQ(outcome.result.word[0], director_host::kindUntouched);
    EXPECT_TRUE(host.values.log.empty()) << "arguments were converted";
    EXPECT_EQ(host.values.references, references) << "the value interface queried for the call was kept";
  }
}

// The host withholds the value interface for the calls only; a call still reports success, yet the
// handler sets no result and writes no file.
TEST_F(Dispatch, WithoutTheValueInterfaceNothingRuns) {
  LingoObject lingo(host);
  ASSERT_TRUE(lingo.Ready());
  host.callback.offerValues = false;
  const auto outcome = lingo.Call("LMSetLocation", {"page9"});
  EXPECT_EQ(outcome.status, moa::errNone);
  EXPECT_EQ(outcome.result.word[0], director_host::kindUntouched);
  EXPECT_FALSE(testing_support::PathExists(dir.File("result.cmi")));
  EXPECT_EQ(lingo.Call("LMGetUserID").result.word[0], director_host::kindUntouched);
}

// The offer is off only while the instance is made; turning it back on later gives the instance
// nothing to convert with.
TEST_F(Dispatch, AnInstanceWithoutValuesConvertsNothing) {
  host.callback.offerValues = false;
  LingoObject lingo(host);
  ASSERT_TRUE(lingo.Ready());
  // The host can answer the call itself, but the instance holds no value interface.
  host.callback.offerValues = true;
  EXPECT_EQ(lingo.Call("LMGetUserID").result.word[0], director_host::kindUntouched);
  EXPECT_EQ(lingo.Call("LMSetScore", {85}).status, moa::errNone);
  // The score argument could not be read, so the handler wrote nothing, not even a 0.
  EXPECT_EQ(Output("Core", "Score"), "");
  // Handlers without arguments still do their work.
  EXPECT_EQ(lingo.Call("LMSetCompleted").status, moa::errNone);
  // LMSetCompleted needs no conversion, so it writes its status without the value interface.
  EXPECT_EQ(Output("Core", "Lesson_Status"), "C");
  EXPECT_TRUE(host.values.log.empty());
}

TEST_F(Dispatch, ArgumentsSurviveCarelessHosts) {
  LingoObject lingo(host);
  ASSERT_TRUE(lingo.Ready());
  struct Case {
    const char* handler;
    std::vector<Argument> arguments;
    bool unterminated;
    const char* key;
    const char* written;
  };
  const Case cases[] = {
      // The host fills the buffer it was given and leaves out the zero.
      {"LMSetLocation", {"Lab 3"}, true, "Lesson_Location", "Lab 3#"},
      // Arguments the host did not pass read as the empty text or 0.
      {"LMSetLocation", {}, false, "Lesson_Location", ""},
      {"LMSetScore", {}, false, "Score", "0"},
      // A text where a number belongs: the conversion fails and the number stays 0.
      {"LMSetScore", {"85"}, false, "Score", "0"},
      {"LMSetStatus", {17}, false, "Lesson_Status", ""},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row) + " " + c.handler);
    // The key is first set to "old", so a handler that skips its write fails the check instead of
    // passing by chance.
    director_host::WriteProfileFile(dir.File("result.cmi"), "[Core]\r\n" + std::string(c.key) + "=old\r\n");
    host.values.unterminatedTexts = c.unterminated;
    EXPECT_EQ(lingo.Call(c.handler, c.arguments).status, moa::errNone);
    // The careless conversion applies to this one call only.
    host.values.unterminatedTexts = false;
    EXPECT_EQ(Output("Core", c.key), c.written);
  }
}

}  // namespace
