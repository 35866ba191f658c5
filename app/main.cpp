/*
 * Hands the command line to LaunchFromCommandLine, whose result becomes the process's exit code.
 */
#include "app/Launch.h"

int main(int argc, char** argv) { return LaunchFromCommandLine(argc, argv); }
