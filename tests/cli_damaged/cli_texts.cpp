// korvel-cli's own message table, built into this test program so the expected messages are
// the program's texts themselves.
#include "cli/texts/cli_texts.cpp"
