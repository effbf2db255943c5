#pragma once
// A small tokenizer for tests: turns program lines written exactly as the listing shows them
// (its spacing: "FOR I=1 TO 10", "PROC SHOW", "A=B EXOR C") into a SAVEd Atari BASIC or
// Turbo-BASIC XL program. It knows statements, operators and functions from the listing's
// tables, decimal and "$hex" constants, strings, variables (a name ends where an operator word
// begins) and REM/DATA text; anything else fails the test. Of two tokens listed alike (the
// comparison "=" and the assignment "=") it takes the lower one.
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

std::vector<uint8_t> tokenizeBasic(const std::vector<std::string>& lines);

// A SAVEd program of tokenized lines `code` (the direct-mode end line included, starting at
// `endLine`) and the variable names `vars` as stored ("A", "B$", "C("): header words, name
// table, value table, lines.
std::vector<uint8_t> savedProgram(const std::vector<std::string>& vars,
                                  const std::vector<uint8_t>& code, std::size_t endLine);

}  // namespace korvel::test
