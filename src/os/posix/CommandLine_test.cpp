// The Windows command-line rules by which EXEC's parameters become arguments.

#include "os/Shell.h"

#include <gtest/gtest.h>

TEST(ShellTest, CommandLinesSplitByTheWindowsRules) {
  using Args = std::vector<std::string>;
  const struct {
    const char* line;
    Args args;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"-silent", {"-silent"}},
      {" a  b\tc ", {"a", "b", "c"}},
      {"\"C:\\Program Files\\Game\" next", {"C:\\Program Files\\Game", "next"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" x \"\"", {"", "x", ""}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},                  // "" inside quotes is one quote
      {"\\\"a\\\"", {"\"a\""}},                                 // \" is a quote
      {"\"C:\\dir\\\\\" next", {"C:\\dir\\", "next"}},         // \\" is \ and the quote closes
      {"\"C:\\dir\\\" next", {"C:\\dir\" next"}},              // \" stays inside the quotes
      {"a\\\\\\\"b", {"a\\\"b"}},                               // \\\" is \ and a quote
      {"C:\\a\\\\b\\", {"C:\\a\\\\b\\"}},                       // backslashes before no quote are literal
      {"\"open ended", {"open ended"}},
      {"x\r\ny", {"x\r\ny"}},  // only blanks and tabs separate
      {"-x \"C:\\Program Files\\Game\" \"say \\\"hi\\\"\" a\\\\b \"C:\\Dir\\\\\"",
       {"-x", "C:\\Program Files\\Game", "say \"hi\"", "a\\\\b", "C:\\Dir\\"}},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::SplitCommandLine(c.line), c.args) << c.line;
}
