#pragma once
// "kelvorin-cli aci": an AC specification file read, recalculated and printed, or a default
// specification written.
#include <string>

// Prints every figure of the AC specification in `file` (as JSON with json). Returns 0, or 3
// when the file cannot be read; problems inside a readable file go to stderr as notes.
int PrintACSpecFile(const std::string &file, bool json);
// Writes the default specification to `out`; 0, or 3 with the reason on stderr.
int WriteDefaultACSpec(const std::string &out);
