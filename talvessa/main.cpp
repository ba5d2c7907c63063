/*
 * Starts the game by passing its arguments and TalvessaMain to fw::RunProgram.
 */
#include "Talvessa.h"
#include "framework/Program.h"

int main(int argc, char** argv) { return fw::RunProgram(argc, argv, TalvessaMain); }
