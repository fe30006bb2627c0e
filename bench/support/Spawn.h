#pragma once
// Starts a program with an argument vector (no shell) and its stdout and stderr on one pipe,
// so a benchmark can time how long until it prints a given line.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace benchsupport {

struct Spawned {
    pid_t pid = -1;
    int output = -1;  // read end: the child's stdout and stderr
};

// `environment` entries ("NAME=value") are added to this process's environment.
Spawned Spawn(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& environment = {});
// Reads until a line containing `marker` arrives (true) or the output ends or `limit` passes.
bool WaitForLine(const Spawned& child, const std::string& marker, std::chrono::milliseconds limit);
// Reads everything the child prints until it exits; its exit code through `code`.
std::string ReadAll(Spawned& child, int* code = nullptr);
// Ends a child started by Spawn and reaps it.
void Stop(Spawned& child);

}  // namespace benchsupport
