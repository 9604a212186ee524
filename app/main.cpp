/*
 * Hands the command line to ostrel::RunProgram and returns its result as the exit code.
 */
#include "app/program.h"

int main(int argc, char** argv) { return ostrel::RunProgram(argc, argv); }
