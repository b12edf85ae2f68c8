#pragma once
// Runs kelvorin-cli as a user runs it: in a working folder, arguments quoted for the shell,
// standard output and error kept apart.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct TRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string readText(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline TRun RunCli(const std::filesystem::path &dir, const std::vector<std::string> &args)
{
    std::string command = "cd '" + dir.string() + "' && '" KV_CLI "'";
    for (const auto &a : args)
        command += " '" + a + "'";
    command += " >out.txt 2>err.txt";
    TRun r;
    const int status = std::system(command.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readText(dir / "out.txt");
    r.err = readText(dir / "err.txt");
    return r;
}
