/*
 * Helpers for tests that need child processes or files on disk. RunProcess sends the child's two
 * output streams to files in a scratch folder, waits for it to end, reads the files back and
 * deletes the folder.
 */
#pragma once
// Runs a program with an argument vector (no shell) and collects its exit code and output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this; it hands the child the parent's environment.
extern char** environ;

namespace testsupport {

struct ProcessResult {
    // Stays -1 when the program could not be started.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("proc-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files instead of pipes, a child that prints a lot cannot block on a full pipe while the
    // parent sits in waitpid.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // These pointers refer to the caller's strings, which outlive the spawn; the list must end in
    // a null.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProcessResult result;
    // posix_spawn does not search PATH, so the program has to be given as a path.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal reports 128 plus its number, so signal 9 gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::filesystem::remove_all(dir);
    return result;
}

// A fresh folder for one test's files, removed when the test ends.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/bikegame-test-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(path / name) << text;
        return path / name;
    }
};

}  // namespace testsupport
