#pragma once
// Small text helpers for the content parsers: splitting lines into words, reading numbers.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits at spaces and tabs; a '#' starts a comment that runs to the end of the line.
std::vector<std::string_view> words(std::string_view line);
// A finite decimal number ("-1.5", "+2", "3e-2"); nothing else on the text, no spaces.
std::optional<double> parse_number(std::string_view s);
// The same reading through strtod, for standard libraries without a floating-point
// from_chars (Emscripten's); parse_number uses it there.
std::optional<double> parse_number_strtod(std::string_view s);
std::optional<long> parse_whole(std::string_view s);
std::vector<std::string_view> lines(std::string_view text);
// Text from outside (an option, a file's line) as a message quotes it: in single quotes, at
// most `max` characters followed by "...", control characters, quotes, backslashes and bytes
// that are not UTF-8 escaped, so a message stays one short line whatever it was given.
std::string quote(std::string_view text, std::size_t max = 60);
// Text without the UTF-8 byte order mark some editors put at its start.
std::string_view without_bom(std::string_view text);
// The whole of a regular file; nothing for a directory, a FIFO or a device.
std::optional<std::string> read_file(const std::string& path);
// Paths of the files in `dir` whose names end in `ending`, sorted; none when `dir` is missing.
std::vector<std::string> files_with_ending(const std::string& dir, std::string_view ending);

}  // namespace engine
