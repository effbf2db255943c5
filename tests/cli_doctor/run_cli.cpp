// The korvel-cli runner of the CLI tests, built into this test program as well.
#include "cli/run_cli.cpp"
