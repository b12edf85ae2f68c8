#pragma once
// "kelvorin-cli project": the project of rooms (.kvp) from the command line.
#include <string>
#include <vector>

// The command's help text.
extern const char *const ProjectUsage;

// Runs "project FILE.kvp SUBCOMMAND ..." with the arguments after "project". Returns the
// exit code: 0 success, 1 a room that is not solved, 2 a usage error, 3 a file that cannot
// be read or written, 4 no line of that name.
int RunProjectCommand(const std::vector<std::string> &args);
