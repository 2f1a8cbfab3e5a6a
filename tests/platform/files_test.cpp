// The file channels' period semantics: every byte, the end marker and the
// run-time errors.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "support/harness.h"

namespace iq {
namespace {

using test::MachineTest;
using test::RunResult;

class FileChannelTest : public MachineTest {};

TEST_F(FileChannelTest, DeliversEveryByteAndEndsWithTwentySix) {
  WriteFile("f.bin", std::vector<uint8_t>{0, 26, 227, 255});
  FileChannel& channel = QuestionChannel();
  channel.Open("f.bin");
  EXPECT_FALSE(channel.Eof());
  EXPECT_EQ(channel.ReadByte(), 0);
  EXPECT_TRUE(channel.Eof());  // before a byte 26
  EXPECT_EQ(channel.ReadByte(), 26);
  EXPECT_FALSE(channel.Eof());
  EXPECT_EQ(channel.ReadByte(), 227);
  EXPECT_EQ(channel.ReadByte(), 255);
  EXPECT_TRUE(channel.Eof());
  EXPECT_EQ(channel.ReadByte(), 26);  // past the end: 26, no error
  EXPECT_EQ(channel.ReadByte(), 26);
  channel.Close();
  EXPECT_FALSE(channel.IsOpen());
}

TEST_F(FileChannelTest, EmptyFileIsAtItsEnd) {
  WriteFile("empty", std::string());
  PictureChannel().Open("empty");
  EXPECT_TRUE(PictureChannel().Eof());
}

TEST_F(FileChannelTest, FailuresEndTheProgramWithTheRuntimeErrorReport) {
  std::filesystem::create_directory(temp_dir / "dir.iqc");
  WriteFile("plain", std::string("x"));
  struct Case {
    const char* name;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"17.iqc", 2, "Runtime error 002 at open 17.iqc."},
      {"dir.iqc", 5, "Runtime error 005 at open dir.iqc."},
      {"plain/x", 3, "Runtime error 003 at open plain/x."},
  };
  for (const Case& c : cases) {
    const RunResult run = Run([&] { QuestionChannel().Open(c.name); });
    ASSERT_TRUE(run.ended.has_value()) << c.name;
    EXPECT_EQ(run.ended->code, c.code) << c.name;
    EXPECT_EQ(run.ended->message, c.message);
    EXPECT_EQ(run.ended->stream, ProgramEnd::Stream::kStderr);
  }
}

TEST_F(FileChannelTest, ReadingAClosedChannelIsErrorFileNotOpen) {
  const RunResult run = Run([] { QuestionChannel().ReadByte(); });
  ASSERT_TRUE(run.ended.has_value());
  EXPECT_EQ(run.ended->code, 103);
}

}  // namespace
}  // namespace iq
