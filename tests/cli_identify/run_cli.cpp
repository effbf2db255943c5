// The korvel-cli runner of tests/cli, built into this program too.
#include "cli/run_cli.cpp"
