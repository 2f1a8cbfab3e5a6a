// The command line of iqtest-replay.
#include "replay/arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace iq::replay {
namespace {

ArgumentsOrError Parse(std::vector<std::string> args) { return ParseArguments(args); }

TEST(ParseArguments, DefaultsAndOptions) {
  const ArgumentsOrError plain = Parse({"run.txt"});
  ASSERT_TRUE(plain.arguments) << plain.error;
  EXPECT_EQ(plain.arguments->driver, 9);
  EXPECT_EQ(plain.arguments->start.hour, 9);
  EXPECT_EQ(plain.arguments->start.minute, 0);
  EXPECT_TRUE(plain.arguments->mouse_present);
  EXPECT_EQ(plain.arguments->script_path, "run.txt");

  const ArgumentsOrError all =
      Parse({"--driver", "0", "--no-mouse", "--time", "23:59:58", "dir/run.txt"});
  ASSERT_TRUE(all.arguments) << all.error;
  EXPECT_EQ(all.arguments->driver, 0);
  EXPECT_FALSE(all.arguments->mouse_present);
  EXPECT_EQ(all.arguments->start.hour, 23);
  EXPECT_EQ(all.arguments->start.minute, 59);
  EXPECT_EQ(all.arguments->start.second, 58);
  EXPECT_EQ(all.arguments->script_path, "dir/run.txt");
  EXPECT_EQ(Parse({"run.txt", "--driver", "10"}).arguments->driver, 10);
}

TEST(ParseArguments, MistakesAreReported) {
  struct Case {
    std::vector<std::string> args;
    std::string_view message_part;
  };
  const Case cases[] = {
      {{}, "no script"},
      {{"--no-mouse"}, "no script"},
      {{"a.txt", "b.txt"}, "unexpected argument 'b.txt'"},
      {{"--mouse", "a.txt"}, "unexpected argument '--mouse'"},
      {{"--driver"}, "--driver"},
      {{"--driver", "11", "a.txt"}, "0 to 10"},
      {{"--driver", "-1", "a.txt"}, "0 to 10"},
      {{"--driver", "vga", "a.txt"}, "0 to 10"},
      {{"a.txt", "--time"}, "HH:MM:SS"},
      {{"--time", "24:00:00", "a.txt"}, "HH:MM:SS"},
      {{"--time", "9:00:00", "a.txt"}, "HH:MM:SS"},
      {{"--time", "09:60:00", "a.txt"}, "HH:MM:SS"},
      {{"--time", "09-00-00", "a.txt"}, "HH:MM:SS"},
      {{"--time", "09:00:0x", "a.txt"}, "HH:MM:SS"},
  };
  for (const Case& c : cases) {
    const ArgumentsOrError parsed = Parse(c.args);
    EXPECT_FALSE(parsed.arguments) << testing::PrintToString(c.args);
    EXPECT_NE(parsed.error.find(c.message_part), std::string::npos)
        << testing::PrintToString(c.args) << " -> " << parsed.error;
  }
}

}  // namespace
}  // namespace iq::replay
