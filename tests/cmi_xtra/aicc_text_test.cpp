/*
 * Table-driven tests pin down the lmint text helpers by exact bytes: reading a bracketed section
 * out of a host-written profile file and splicing a new one in, line-end handling, comma-separated
 * status words, atol-like numbers and h:m:s times, numbered keys, resolving file names against the
 * launch file's directory, comment entries, interaction tokens and CSV lines, and the message
 * table text. Most tests loop over a table of cases and put the row index in the failure message,
 * so a failing case is named by its row. The numbered comments inside the tables count rows from
 * zero. Where text is compared, both sides go through Visible.
 */
#include "cmi_xtra/aicc_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cmi_xtra/message_table.h"
#include "tests/support/visible_text.h"

namespace {

using testing_support::Visible;

// One sectionText row: the whole file, the section name asked for, and the exact bytes expected
// back.
struct SectionCase {
  const char* file;
  const char* section;
  const char* expected;
};

TEST(SectionText, ReadsTheSectionsLinesAsTheHostWroteThem) {
  // The rows fix these reading rules. Names match without regard to case (row 4). A header counts
  // only at the start of a line and only when the name is followed by ']' (rows 6, 12, 15). A lone
  // CR or a lone LF ends a line, and lines come back joined by CR LF (rows 7, 8). LF followed by
  // CR counts as two line ends (row 17). A last line with no terminator gains CR LF (row 13). Any
  // line starting with '[' ends the section, even if it never closes (row 16). Of two sections
  // with one name, the first wins (row 19).
  const SectionCase cases[] = {
      // 0: a middle section loses the CR LF after its last line
      {"[Core]\r\nA=1\r\n[Core_Lesson]\r\nline one\r\nline two\r\n[Core_Vendor]\r\nv\r\n", "Core_Lesson",
       "line one\r\nline two"},
      // the last section keeps it
      {"[Core]\r\nA=1\r\n[Core_Vendor]\r\nv\r\n", "Core_Vendor", "v\r\n"},
      {"[Core]\r\nA=1\r\n", "Core_Lesson", ""},
      {"", "Core_Lesson", ""},
      {"[core_lesson]\r\nx\r\n", "Core_Lesson", "x\r\n"},
      // 5: the header may go on after its bracket, but a longer name is another section
      {"[Core_Lesson] ; kept\r\nx\r\n", "Core_Lesson", "x\r\n"},
      {"[Core_Lessons]\r\nx\r\n", "Core_Lesson", ""},
      {"[S]\ra\rb\r[T]\rc\r", "S", "a\r\nb"},
      {"[S]\na\nb\n[T]\nc\n", "S", "a\r\nb"},
      {"[S]\r\na\r\n\r\nb\r\n[T]\r\n", "S", "a\r\n\r\nb"},
      // 10
      {"[S]\r\na\r\n\r\n[T]\r\n", "S", "a\r\n"},
      {"[S]\r\n[T]\r\n", "S", ""},
      {"[T]\r\nx=[S]\r\n[S]\r\nreal\r\n", "S", "real\r\n"},
      {"[S]\r\nabc", "S", "abc\r\n"},
      {"[S]", "S", ""},
      // 15: a header is only at the start of a line
      {"a[S]\r\nb\r\n", "S", ""},
      {"[S]\r\na\r\n[not closed\r\nb\r\n", "S", "a"},
      {"[S]\r\na\n\rb\r\n", "S", "a\r\n\r\nb\r\n"},
      {"[S]\r\n  indented = kept  \r\n", "S", "  indented = kept  \r\n"},
      {"[S]\r\nfirst\r\n[S]\r\nsecond\r\n", "S", "first"},
  };
  // Row 10 shows how the trailing CR LF is dropped: lines "a" and "" give "a\r\n\r\n", and the one
  // CR LF removed before the next header leaves "a\r\n".
  for (size_t row = 0; row < std::size(cases); ++row) {
    const SectionCase& c = cases[row];
    EXPECT_EQ(Visible(lmint::sectionText(c.file, c.section)), Visible(c.expected))
        << "row " << row << " file '" << Visible(c.file) << "' section " << c.section;
  }
}

TEST(SectionText, StopsBeforeTheTextWouldPassThirtyThousandBytes) {
  // 4000 lines of 11 bytes make 44000 bytes, so the limit is reached inside the section and not at
  // its end.
  std::string file = "[S]\r\n";
  for (int i = 0; i < 4000; ++i) file += "123456789\r\n";
  const std::string text = lmint::sectionText(file, "S");
  // Each line costs 11 bytes; the 2728th would make 29997 + 1 + 9 > 30000.
  EXPECT_EQ(text.size(), 2727u * 11u);
  // The kept text ends on a whole line with its CR LF, so the cut never falls part way through a
  // line.
  EXPECT_EQ(text.substr(text.size() - 11), "123456789\r\n");
}

// When file is nullopt, no file exists yet. This is a different case from an empty file: compare
// row 0 with row 12.
struct SpliceCase {
  std::optional<const char*> file;
  const char* section;
  const char* text;
  const char* expected;
};

// The rows fix these writing rules. The header is written with the caller's spelling of the name,
// even when it replaces a differently cased one (rows 11, 16). A replaced section's text is
// followed by CR LF only when another section comes after it (rows 3, 4). Bytes outside the
// section, line ends included, are kept as they were (rows 9, 10).
TEST(WithSection, ReplacesOrAddsTheSection) {
  // An appended section follows a blank line when the file ends in CR LF (row 1), and a single CR
  // LF when it doesn't (row 2). An empty file likewise gets a leading CR LF (row 12).
  const SpliceCase cases[] = {
      // 0: a new file
      {std::nullopt, "comments", "<1>a<e.1>", "[comments]\r\n<1>a<e.1>"},
      {"[Core]\r\nScore=5\r\n", "comments", "X", "[Core]\r\nScore=5\r\n\r\n[comments]\r\nX"},
      {"[Core]\r\nScore=5", "comments", "X", "[Core]\r\nScore=5\r\n[comments]\r\nX"},
      {"[Core]\r\nA=1\r\n[comments]\r\nold\r\nolder\r\n", "comments", "new",
       "[Core]\r\nA=1\r\n[comments]\r\nnew"},
      {"[comments]\r\nold\r\n[Core]\r\nA=1\r\n", "comments", "new", "[comments]\r\nnew\r\n[Core]\r\nA=1\r\n"},
      // 5: lone CRs in the text become CR LF; CR LF stays
      {std::nullopt, "S", "a\rb\r", "[S]\r\na\r\nb\r\n"},
      {std::nullopt, "S", "a\r\nb", "[S]\r\na\r\nb"},
      // the section's own name inside a value is no header
      {"[comments]\r\n<1>see [comments]<e.1>\r\n[Core]\r\nA=1\r\n", "comments", "new",
       "[comments]\r\nnew\r\n[Core]\r\nA=1\r\n"},
      {"[T]\r\nx=[comments]\r\n", "comments", "new", "[T]\r\nx=[comments]\r\n\r\n[comments]\r\nnew"},
      {"[comments]\nold\n[Core]\nA=1\n", "comments", "new", "[comments]\r\nnew\n[Core]\nA=1\n"},
      // 10
      {"[comments]\rold\r[Core]\r", "comments", "new", "[comments]\r\nnew\r[Core]\r"},
      {"[COMMENTS]\r\nold\r\n", "comments", "new", "[comments]\r\nnew"},
      {"", "comments", "X", "\r\n[comments]\r\nX"},
      {"[S]\r\nfirst\r\n[S]\r\nsecond\r\n", "S", "new", "[S]\r\nnew\r\n[S]\r\nsecond\r\n"},
      {"[S]\r\n[T]\r\n", "S", "new", "[S]\r\nnew\r\n[T]\r\n"},
      // 15: a name that begins another section's name is not that section
      {"[Core_Lessons]\r\nx\r\n", "Core_Lesson", "y", "[Core_Lessons]\r\nx\r\n\r\n[Core_Lesson]\r\ny"},
      {"[A]\r\n1\r\n[S]\r\nold\r\n[B]\r\n2\r\n", "s", "", "[A]\r\n1\r\n[s]\r\n\r\n[B]\r\n2\r\n"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const SpliceCase& c = cases[row];
    // The const char* is converted to a string_view so that nullopt stays apart from an empty
    // file, and withSection sees both cases.
    std::optional<std::string_view> file;
    if (c.file) file = *c.file;
    EXPECT_EQ(Visible(lmint::withSection(file, c.section, c.text)), Visible(c.expected)) << "row " << row;
  }
}

TEST(Sections, LongNamesAreUsedWhole) {
  const std::string name(200, 'n');
  // The existing section's name has the new name as a prefix, so it is not replaced, and the new
  // section is appended after a blank line.
  const std::string file = lmint::withSection("[" + name + "x]\r\nother\r\n", name, "mine");
  EXPECT_EQ(file, "[" + name + "x]\r\nother\r\n\r\n[" + name + "]\r\nmine");
  // Read back as the last section, the text gains the CR LF that a final line without a terminator
  // gets.
  EXPECT_EQ(lmint::sectionText(file, name), "mine\r\n");
  EXPECT_EQ(lmint::sectionText(file, name + "x"), "other\r\n");
}

TEST(WithSection, WhatIsWrittenReadsBack) {
  const std::string text = "one\r\ntwo\rthree";
  // S is followed by B, so reading it back drops the trailing CR LF, and the lone CR in the
  // written text comes back as CR LF.
  const std::string file = lmint::withSection("[Core]\r\nA=1\r\n[S]\r\nold\r\n[B]\r\nb=1\r\n", "S", text);
  EXPECT_EQ(Visible(lmint::sectionText(file, "S")), Visible("one\r\ntwo\r\nthree"));
  EXPECT_EQ(Visible(lmint::sectionText(file, "B")), Visible("b=1\r\n"));
}

// expandLoneCR adds an LF after each CR that has none and leaves a lone LF alone ("a\n\r" gives
// "a\n\r\n"). trimLineEnd removes any run of trailing CR and LF characters in place ("\r\r\n\r"
// gives ""), but never inner ones.
TEST(LineEnds, ExpandLoneCRAndTrimLineEnd) {
  struct Case {
    const char* text;
    const char* expanded;
    const char* trimmed;
  };
  const Case cases[] = {
      {"", "", ""},
      {"a\rb", "a\r\nb", "a\rb"},
      {"a\r\nb\r\n", "a\r\nb\r\n", "a\r\nb"},
      {"\r\r\n\r", "\r\n\r\n\r\n", ""},
      {"a\n\r", "a\n\r\n", "a"},  // 5
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    EXPECT_EQ(Visible(lmint::expandLoneCR(c.text)), Visible(c.expanded)) << "row " << row;
    std::string t = c.text;
    lmint::trimLineEnd(t);
    EXPECT_EQ(Visible(t), Visible(c.trimmed)) << "row " << row;
  }
}

// A word matches when its first letter equals the given letter, whatever the case. As "2c" against
// "xc" shows, a leading digit or space is passed over, but a leading other letter decides the
// word.
TEST(StatusWords, HasLetter) {
  struct Case {
    const char* status;
    char letter;
    bool expected;
  };
  const Case cases[] = {
      {"Completed,Time-out", 'C', true},
      {"Completed,Time-out", 'P', false},
      {"Completed,Time-out", 'T', true},
      {"2c", 'C', true},
      {"", 'C', false},
      {"xc", 'C', false},  // 5
      {"incomplete", 'I', true},
      {"a,p", 'P', true},
      {"passed", 'F', false},
      {" f", 'F', true},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    EXPECT_EQ(lmint::statusHasLetter(c.status, c.letter), c.expected)
        << "row " << row << " status '" << c.status << "' letter " << c.letter;
  }
}

// statusSetLetter drops each word whose first letter is in the given set and keeps the others in
// order. Empty words and the space before " browsed" are dropped. It then appends the letter as
// passed, so 'c' stays lowercase.
TEST(StatusWords, SetLetter) {
  struct Case {
    const char* status;
    char letter;
    std::string_view set;
    const char* expected;
  };
  const Case cases[] = {
      {"I", 'C', lmint::lessonStatusLetters, "C"},
      {"C,T", 'P', lmint::lessonStatusLetters, "T,P"},
      {"P", 'T', lmint::exitLetters, "P,T"},
      {"P,T", 'L', lmint::exitLetters, "P,L"},
      {"", 'F', lmint::lessonStatusLetters, "F"},
      {"C", 'c', lmint::lessonStatusLetters, "c"},  // 5
      {"incomplete,logout", 'T', lmint::exitLetters, "incomplete,T"},
      {"Time-out", 'P', lmint::lessonStatusLetters, "Time-out,P"},
      {"P,", 'L', lmint::exitLetters, "P,L"},
      {"passed, browsed", 'F', lmint::lessonStatusLetters, "browsed,F"},
      // 10: a long status has no fixed buffer to overflow
      {"passed,xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
       'T', lmint::exitLetters,
       "passed,xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx,T"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    EXPECT_EQ(lmint::statusSetLetter(c.status, c.letter, c.set), c.expected)
        << "row " << row << " status '" << c.status << "' letter " << c.letter;
  }
}

// As with atol, leading whitespace is skipped, an optional sign is read, and digits are taken
// until the first non-digit. With no digits the result is 0, and a space after the sign counts as
// no digits. Values out of range clamp to the int32 limits.
TEST(Numbers, DecimalValueIsAtol) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"  42x", 42},
      {"-7", -7},
      {"+3", 3},
      {"", 0},
      {"abc", 0},  // 5
      {"\t\r\n 12", 12},
      {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
      {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"- 5", 0},  // 10
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    EXPECT_EQ(lmint::decimalValue(cases[row].text), cases[row].expected) << "row " << row;
  }
}

// Reading takes h[:m[:s]]. A lone field is hours (5 gives 18000). A non-numeric field counts as 0
// (1:xx:5 gives 3600 + 0 + 5 = 3605). Minutes aren't capped at 59 (0:90 gives 5400). 999999 hours
// exceeds int32 and clamps to its maximum.
TEST(Numbers, TimeBothWays) {
  struct ReadCase {
    const char* text;
    std::int32_t seconds;
  };
  // clang-format off
  const ReadCase reads[] = {
      {"1:2:5", 3725},
      {"5", 18000},
      {"01:02:05", 3725},
      {"", 0},
      {"1:xx:5", 3605},  // 5
      {"0:90", 5400},
      {"999999:0:0", std::numeric_limits<std::int32_t>::max()},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(reads); ++row) {
    EXPECT_EQ(lmint::timeToSeconds(reads[row].text), reads[row].seconds) << "row " << row;
  }
  struct WriteCase {
    std::int32_t seconds;
    const char* text;
  };
  // Every field is written with at least two digits, but hours may run longer, so 360000 seconds
  // gives 100:00:00.
  const WriteCase writes[] = {
      {3725, "01:02:05"}, {0, "00:00:00"}, {59, "00:00:59"}, {360000, "100:00:00"}, {86399, "23:59:59"},
  };
  for (size_t row = 0; row < std::size(writes); ++row) {
    EXPECT_EQ(lmint::secondsToTime(writes[row].seconds), writes[row].text) << "row " << row;
  }
}

TEST(Keys, NumbersAreWrittenWhole) {
  // The key, a dot, and the full decimal number; a negative number keeps its minus sign.
  EXPECT_EQ(lmint::numberedKey("J_ID", 7), "J_ID.7");
  // A 16-bit print would have made this SCORE.4464.
  EXPECT_EQ(lmint::numberedKey("SCORE", 70000), "SCORE.70000");
  EXPECT_EQ(lmint::numberedKey("LESSON_STATUS", -1), "LESSON_STATUS.-1");
}

TEST(Launch, ParamPath) {
  EXPECT_EQ(lmint::paramPathIn("C:\\WINDOWS"), "C:\\WINDOWS\\PARAM.CMI");
  // A backslash is added only when the directory doesn't already end in one, so the root gives a
  // single separator.
  EXPECT_EQ(lmint::paramPathIn("C:\\"), "C:\\PARAM.CMI");
}

TEST(Launch, FileNamesAreTakenInTheLaunchFilesDirectory) {
  struct Case {
    const char* directory;
    const char* name;
    const char* path;
  };
  // A relative name is joined to the directory with exactly one backslash, and ".." is left as
  // written. A name with a drive letter, or a UNC name, is used as is with either slash. A name
  // starting with one backslash lands at the root of the directory's drive or share. A
  // drive-relative name on the directory's own drive, matched without case, resolves in the
  // directory; on another drive it is left as is. An empty name gives "", and an empty directory
  // gives back the name.
  const Case cases[] = {
      {"C:\\WINDOWS\\", "result.cmi", "C:\\WINDOWS\\result.cmi"},
      {"C:\\WINDOWS", "result.cmi", "C:\\WINDOWS\\result.cmi"},
      {"C:\\WINDOWS\\", "lessons\\result.cmi", "C:\\WINDOWS\\lessons\\result.cmi"},
      {"C:\\WINDOWS\\", "..\\out\\result.cmi", "C:\\WINDOWS\\..\\out\\result.cmi"},
      {"C:\\", "result.cmi", "C:\\result.cmi"},
      // 5: absolute names as they are
      {"C:\\WINDOWS\\", "D:\\lumeno\\result.cmi", "D:\\lumeno\\result.cmi"},
      {"C:\\WINDOWS\\", "d:/lumeno/result.cmi", "d:/lumeno/result.cmi"},
      {"C:\\WINDOWS\\", "\\\\server\\share\\result.cmi", "\\\\server\\share\\result.cmi"},
      // the root of the launch file's drive or share
      {"C:\\WINDOWS\\", "\\lumeno\\result.cmi", "C:\\lumeno\\result.cmi"},
      {"\\\\server\\share\\win\\", "\\result.cmi", "\\\\server\\share\\result.cmi"},
      // 10: a drive's current directory: the launch file's on its own drive
      {"C:\\WINDOWS\\", "c:result.cmi", "C:\\WINDOWS\\result.cmi"},
      {"C:\\WINDOWS\\", "D:result.cmi", "D:result.cmi"},
      {"C:\\WINDOWS\\", "", ""},
      {"", "result.cmi", "result.cmi"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    // SCOPED_TRACE puts the row and name on every failure inside this iteration.
    SCOPED_TRACE("row " + std::to_string(row) + ": " + cases[row].name);
    EXPECT_EQ(lmint::resolvedFilePath(cases[row].directory, cases[row].name), cases[row].path);
  }
}

TEST(Comments, OneLineEach) {
  // The text is wrapped as <n>…<e.n>. Each CR becomes the token <cr> and each LF is dropped, so
  // "a\nb\r" gives "ab<cr>".
  EXPECT_EQ(lmint::commentEntry(3, "first\r\nsecond"), "<3>first<cr>second<e.3>");
  EXPECT_EQ(lmint::commentEntry(1000, "x"), "<1000>x<e.1000>");
  EXPECT_EQ(lmint::commentEntry(1, "a\nb\r"), "<1>ab<cr><e.1>");
  EXPECT_EQ(lmint::commentEntry(-2, ""), "<-2><e.-2>");
}

TEST(Interactions, CustomTokens) {
  using V = std::vector<std::string>;
  // Tokens are split at '=' and at line ends, and empty pieces are skipped, so "==a==\r\n\r\n"
  // yields the single token "a".
  EXPECT_EQ(lmint::customTokens("a=1\r\nb=2"), (V{"a", "1", "b", "2"}));
  EXPECT_EQ(lmint::customTokens("==a==\r\n\r\n"), (V{"a"}));
  EXPECT_EQ(lmint::customTokens(""), V{});
  const std::string longName(150, 'k');
  const std::string longValue(300, 'v');
  // A 150-byte name and a 300-byte value come back whole, not truncated.
  EXPECT_EQ(lmint::customTokens(longName + "=" + longValue), (V{longName, longValue}));
  std::string many;
  for (int i = 0; i < 80; ++i) many += "n" + std::to_string(i) + "=v\n";
  // 80 lines make 160 tokens, but only the first 100 are kept: 50 name/value pairs, ending with
  // "n49" and its "v".
  const V tokens = lmint::customTokens(many);
  ASSERT_EQ(tokens.size(), 100u);
  EXPECT_EQ(tokens.back(), "v");
  EXPECT_EQ(tokens[98], "n49");
}

TEST(Interactions, HeaderAndRecordLines) {
  const std::string plainHeader =
      "\"course_id\",\"student_id\",\"lesson_id\",\"date\",\"time\",\"interaction_id\","
      "\"objective_id\",\"type_interaction\",\"correct_response\",\"student_response\","
      "\"result\",\"weighting\",\"latency\"";
  // Thirteen quoted column names. Each custom pair then adds its name, taken from the even
  // positions of the token list.
  EXPECT_EQ(lmint::interactionHeader({}), plainHeader + "\r\n");
  EXPECT_EQ(lmint::interactionHeader({"a", "1", "b", "2"}), plainHeader + ",\"a\",\"b\"\r\n");

  // The record holds every column but lesson_id, which the line writes as an empty quoted field in
  // third place.
  lmint::InteractionRecord r{"PHYS1", "S042", "24/05/99", "10:15:00", "q1", "obj1",
                             "C",     "b",    "b",        "C",        "1",  "00:00:12"};
  EXPECT_EQ(lmint::interactionLine(r, {}),
            "\"PHYS1\",\"S042\",\"\",\"24/05/99\",\"10:15:00\",\"q1\",\"obj1\",\"C\",\"b\",\"b\","
            "\"C\",\"1\",\"00:00:12\"\r\n");
  r.studentResponse = "say \"hi\", twice";
  // Embedded quotes are doubled inside the quoted field. Each custom pair adds its value column,
  // and "b", which has no value, gives "".
  EXPECT_EQ(lmint::interactionLine(r, {"a", "1", "b"}),
            "\"PHYS1\",\"S042\",\"\",\"24/05/99\",\"10:15:00\",\"q1\",\"obj1\",\"C\",\"b\","
            "\"say \"\"hi\"\", twice\",\"C\",\"1\",\"00:00:12\",\"1\",\"\"\r\n");
}

TEST(MessageTable, EqualsTheFixtureByteForByte) {
  // The fixture is read in binary so that its line ends are compared as they are.
  std::ifstream in(LMINT_FIXTURES "/msg_table.txt", std::ios::binary);
  ASSERT_TRUE(in) << LMINT_FIXTURES "/msg_table.txt";
  const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string& text = lmint::messageTableText();
  EXPECT_EQ(text, fixture);
  // The table has 52 LF-terminated lines and no CR anywhere.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 52);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

}  // namespace
