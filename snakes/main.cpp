/*
 * Passes the arguments and SnakesMain to the framework's program runner.
 */
#include "SnakesMain.h"
#include "framework/Program.h"

int main(int argc, char** argv) { return fw::RunProgram(argc, argv, SnakesMain); }
