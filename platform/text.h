// UTF-8 / UTF-16 conversion and Windows command-line quoting.
// Pure functions: they compile and are unit-tested on Linux as well.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// UTF-16 text as Windows takes it; char16_t keeps the code portable to the native tests.
using wstr = std::u16string;

wstr utf16(const std::string& utf8);
std::string utf8(const wstr& utf16);

// A text holding a NUL cannot travel as a NUL-terminated string: empty optional.
std::optional<wstr> terminated(const std::string& utf8);

// Quotes one argument so that the standard Windows argument parsing
// (CommandLineToArgvW, the C runtime) gives back exactly the same text.
std::string quoteArgument(const std::string& arg);
std::string commandLine(const std::string& program, const std::vector<std::string>& args);

// The documented parsing rules, for the tests: splits a command line as the C runtime does.
std::vector<std::string> parseCommandLine(const std::string& line);

}  // namespace platform
