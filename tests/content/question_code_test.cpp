// The question file assembler, disassembler and reader: the bytes each
// statement makes, the program's way of reading (227 as 27, the end test on
// the last byte read, skipped bytes), and that dis then asm gives back every
// file byte for byte, damaged ones included.
#include "iqc/question_code.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace iq::qcode {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes AssembleOk(const std::string& source) {
  const AssembleResult result = Assemble(source);
  EXPECT_TRUE(result.ok()) << source << "\nfirst error: "
                           << (result.errors.empty() ? "" : result.errors[0].message);
  return result.bytes;
}

TEST(QuestionAssembler, EachStatementMakesItsBytes) {
  struct Case {
    const char* statement;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"circle 57 36 20", {1, 57, 36, 20}},
      {"line 1 2 3 4 3", {2, 1, 2, 3, 4, 3}},
      {"rect 0 0 115 73", {3, 0, 0, 115, 73}},
      {"fill 5 6 11", {4, 5, 6, 11}},
      {"cell 16", {5, 16}},
      {"arc 10 20 30 40 5", {6, 10, 20, 30, 40, 5}},
      {"layout hole 12", {7, 1, 12}},
      {"layout matrix marked 9", {7, 2, 9}},
      {"layout 3", {7, 3}},
      {"ellipse 50 30 20 10 0 180", {8, 50, 30, 20, 10, 0, 180}},
      {"end", {255}},
      {"byte 0 227 255", {0, 227, 255}},
      {"  circle\t1 2 3   # a comment", {1, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    Bytes expected{1, 6};
    expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(AssembleOk(std::string("answer 1\ncount 6\n") + c.statement), expected)
        << c.statement;
  }
}

TEST(QuestionAssembler, ErrorsNameTheLineAndTheFault) {
  struct Case {
    const char* source;
    int line;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"answer 1\ncount 6\ncircel 1 2 3", 3, "unknown command 'circel'"},
      {"answer 1\ncount 6\ncircle 1 2", 3, "circle takes 3 operands (x y r), got 2"},
      {"answer 1\ncount 6\nend 4", 3, "end takes 0 operands, got 1"},
      {"answer 1\ncount 6\ncell 256", 3, "256 is not a byte value"},
      {"answer 1\ncount 6\ncell -1", 3, "-1 is not a byte value"},
      {"answer 1\ncount 6\ncell x7", 3, "'x7' is not a number"},
      {"answer 1\ncount 6\n\n# blank and comment lines count\nline 1 2 227 4 1", 5,
       "227 cannot be stored here"},
      {"answer 227", 1, "227 cannot be stored here"},
      {"count 6", 1, "count must be the second byte"},
      {"answer 1\ncount 6\nanswer 2", 3, "answer must be the first byte"},
      {"answer 1\ncount 6\nlayout 1", 3, "write 'layout hole B'"},
      {"answer 1\ncount 6\nlayout 2", 3, "write 'layout matrix marked M'"},
      {"answer 1\ncount 6\nlayout matrix 9", 3, "layout takes"},
      {"answer 1\ncount 6\nbyte", 3, "byte takes at least one value"},
  };
  for (const Case& c : cases) {
    const AssembleResult result = Assemble(c.source);
    ASSERT_EQ(result.errors.size(), 1u) << c.source;
    EXPECT_EQ(result.errors[0].line, c.line) << c.source;
    EXPECT_NE(result.errors[0].message.find(c.fragment), std::string::npos)
        << c.source << "\ngot: " << result.errors[0].message;
  }
}

TEST(QuestionAssembler, ReportsEveryBadLine) {
  const AssembleResult result = Assemble("answer 1\ncount 6\nfoo\ncircle 1\ncell 999\nend\n");
  ASSERT_EQ(result.errors.size(), 3u);
  EXPECT_EQ(result.errors[0].line, 3);
  EXPECT_EQ(result.errors[1].line, 4);
  EXPECT_EQ(result.errors[2].line, 5);
}

// Every byte in the opcode position: 1..8 commands, 255 the end, the rest
// (0, 9..254, and 227 read as 27) one-byte no-ops.
TEST(QuestionReader, EveryOpcodeByteReadsAsTheProgramDoes) {
  for (int b = 0; b < 256; ++b) {
    const uint8_t opcode = static_cast<uint8_t>(b);
    const Bytes file = {1, 6, opcode, 10, 10, 10, 10, 10, 10, 10, 255};
    const DecodedFile decoded = Decode(file);
    ASSERT_GE(decoded.steps.size(), 3u);
    const Step& step = decoded.steps[2];
    size_t expected_size = 1;
    StepKind expected_kind = StepKind::kSkipped;
    if (b >= 1 && b <= 8) {
      expected_kind = StepKind::kCommand;
      expected_size = 1 + FindCommand(opcode)->operand_count;
    } else if (b == 255) {
      expected_kind = StepKind::kEnd;
    }
    EXPECT_EQ(step.kind, expected_kind) << "opcode " << b;
    EXPECT_EQ(step.stored.size(), expected_size) << "opcode " << b;
    EXPECT_EQ(step.Opcode(), b == 227 ? 27 : b) << "opcode " << b;
    EXPECT_EQ(decoded.ended, true) << "opcode " << b;
  }
}

TEST(QuestionReader, TheEndTestLooksAtTheLastByteRead) {
  struct Case {
    const char* what;
    Bytes file;
    size_t steps;
    Bytes trailing;
  };
  const std::vector<Case> cases = {
      {"count 255 ends at once", {1, 255, 3, 4}, 2, {3, 4}},
      {"last operand 255 ends", {1, 6, 1, 10, 10, 255, 9}, 3, {9}},
      {"a 255 inside the operands does not", {1, 6, 1, 255, 10, 10, 255}, 4, {}},
      {"the layout's extra byte 255 ends", {1, 6, 7, 1, 255, 0}, 3, {0}},
      {"layout 255 itself ends", {1, 6, 7, 255, 1}, 3, {1}},
      {"layout 3 reads no extra byte", {1, 6, 7, 3, 255}, 4, {}},
      {"answer 255 does not end", {255, 6, 255}, 3, {}},
      {"227 is not 255", {1, 6, 227, 255}, 4, {}},
  };
  for (const Case& c : cases) {
    const DecodedFile decoded = Decode(c.file);
    EXPECT_TRUE(decoded.ended) << c.what;
    EXPECT_EQ(decoded.steps.size(), c.steps) << c.what;
    EXPECT_EQ(decoded.trailing, c.trailing) << c.what;
  }
}

TEST(QuestionReader, ReadsPastTheEndYield26) {
  const DecodedFile decoded = Decode(Bytes{2, 6, 7, 1});
  ASSERT_EQ(decoded.steps.size(), 3u);
  EXPECT_FALSE(decoded.ended);
  EXPECT_TRUE(decoded.steps[2].cut_short);
  EXPECT_EQ(decoded.steps[2].read, (Bytes{7, 1, 26}));
  EXPECT_EQ(decoded.steps[2].stored, (Bytes{7, 1}));
}

// Fixtures covering every statement, raw bytes and odd files.
const std::vector<std::string>& RoundTripFixtures() {
  static const std::vector<std::string> fixtures = {
      "answer 3\ncount 8\nlayout matrix marked 9\ncell 1\ncircle 57 36 20\n"
      "line 10 10 100 60 3\nrect 10 10 100 60\nfill 57 36 1\narc 10 20 100 20 10\n"
      "ellipse 57 36 40 20 0 180\ncell 9\nend\n",
      "answer 1\ncount 6\nlayout hole 12\ncell 13\nrect 0 0 115 73\nend\n",
      "answer 2\ncount 6\nlayout 0\nlayout 200\nend\n",
      "answer 1\ncount 6\nbyte 0 9 26 227 254\nend\n",
      "answer 1\ncount 6\nbyte 1 10 227 5\nend\n",
      "answer 1\ncount 6\ncircle 10 5 255\nbyte 9 255 1 2\n",
      "answer 1\ncount 255\nbyte 1 2 3\n",
      "answer 1\ncount 6\nlayout hole 3\ncell 9\nbyte 1 10\n",
      "answer 1\ncount 6\nbyte 7 2\n",
      "byte 227\ncount 8\nend\n",
      "answer 4\n",
      "",
  };
  return fixtures;
}

TEST(QuestionRoundTrip, DisThenAsmGivesTheSameBytesForEveryFixture) {
  for (const std::string& source : RoundTripFixtures()) {
    const Bytes bytes = AssembleOk(source);
    const std::string listing = Disassemble(bytes);
    const AssembleResult again = Assemble(listing);
    EXPECT_TRUE(again.ok()) << listing;
    EXPECT_EQ(again.bytes, bytes) << source << "\n--- listing:\n" << listing;
  }
}

TEST(QuestionRoundTrip, DisThenAsmGivesTheSameBytesForRandomFiles) {
  std::mt19937 random(20240611);
  // Bytes weighted toward opcodes and the special values, so that commands,
  // stored 227s, 255 operands and cut-short files all occur.
  const Bytes special = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 26, 27, 227, 254, 255};
  for (int file = 0; file < 2000; ++file) {
    Bytes bytes(random() % 40);
    for (uint8_t& b : bytes) {
      b = random() % 2 ? special[random() % special.size()] : static_cast<uint8_t>(random());
    }
    const std::string listing = Disassemble(bytes);
    const AssembleResult again = Assemble(listing);
    ASSERT_TRUE(again.ok()) << listing << "\n" << again.errors[0].message;
    ASSERT_EQ(again.bytes, bytes) << listing;
  }
}

TEST(QuestionDisassembler, ShowsDamagedFilesAsTheProgramReadsThem) {
  struct Case {
    const char* what;
    Bytes file;
    std::vector<const char*> lines;
  };
  const std::vector<Case> cases = {
      {"stored 227 in an operand",
       {3, 8, 7, 2, 9, 5, 1, 1, 10, 227, 5, 255},
       {"layout matrix marked 9\n", "cell 1\n",
        "byte 1 10 227 5  # a stored 227 reads as 27: the program reads circle 10 27 5\n",
        "end\n"}},
      {"stored 227 as an opcode",
       {3, 8, 227, 255},
       {"byte 227  # reads as 27: no command, skipped\n"}},
      {"stored 227 in the header",
       {227, 8, 255},
       {"byte 227  # a stored 227 reads as 27: the program reads answer 27\n", "count 8\n"}},
      {"255 as the last operand, bytes after it",
       {3, 8, 1, 10, 5, 255, 9, 255},
       {"circle 10 5 255  # its last byte 255 ends the commands\n",
        "# after the end, never read: 2 bytes\n", "byte 9 255\n"}},
      {"the file ends before its 255",
       {3, 8, 7, 1, 4, 5, 9},
       {"layout hole 4\n", "cell 9\n",
        "# the file ends without its 255: every further read yields 26, which is no command\n"}},
      {"the file ends inside a command",
       {3, 8, 2, 1, 2},
       {"byte 2 1 2  # cut short by the end of the file; the program reads line 1 2 26 26 26"}},
      {"count 255", {3, 255}, {"count 255  # 255 here ends the commands at once\n"}},
      {"one byte", {3}, {"answer 3\n", "# the file ends before its count byte"}},
  };
  for (const Case& c : cases) {
    const std::string listing = Disassemble(c.file);
    for (const char* line : c.lines) {
      EXPECT_NE(listing.find(line), std::string::npos)
          << c.what << ": missing " << line << "\n--- listing:\n"
          << listing;
    }
  }
}

}  // namespace
}  // namespace iq::qcode
