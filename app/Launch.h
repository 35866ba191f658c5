#pragma once

// The executable's whole work from its command line to its exit code (main() of every build).
int LaunchFromCommandLine(int argc, char** argv);
