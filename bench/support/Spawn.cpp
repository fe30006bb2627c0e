/*
 * Runs a child process with its output on a pipe and collects that output. Spawn fills a Spawned,
 * WaitForLine may consume the early output, and ReadAll or Stop finally closes the pipe and reaps
 * the process. Both of those set the fields back to -1, so a later Stop does nothing.
 */
#include "support/Spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace benchsupport {

Spawned Spawn(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& environment) {
    Spawned child;
    int fds[2];
    // On this failure the caller gets pid and output both at -1.
    if (::pipe(fds) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;  // ours first: the first of a name is the one read
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    // There is no PATH search, so `program` must be a path. After a failed start the pid is -1 but
    // the read end is still open, and Stop closes it.
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    // The parent's write end is closed next; left open, it would keep reads from ever seeing the
    // end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.output = fds[0];
    return child;
}

bool WaitForLine(const Spawned& child, const std::string& marker, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Everything read is kept, so a marker split over two reads, such as "rea" and "dy", is still
    // found. Text consumed here will not appear in ReadAll.
    std::string seen;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{child.output, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // At least 1 ms: 0.4 ms left would round to 0 and spin, and a negative time-out would make
        // poll wait forever. A time-out loops back to the deadline test.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0) continue;
        const ssize_t n = ::read(child.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(marker) != std::string::npos) return true;
    }
    return false;
}

// Output is drained before waiting, since a child blocked on a full pipe would never exit. A child
// ended by a signal gives code -1.
std::string ReadAll(Spawned& child, int* code) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(child.output, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(child.output);
    child.output = -1;
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    child.pid = -1;
    if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

void Stop(Spawned& child) {
    // The test matters: kill with pid -1 would signal every process this user may signal.
    if (child.pid > 0) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
        child.pid = -1;
    }
    if (child.output >= 0) ::close(child.output);
    child.output = -1;
}

}  // namespace benchsupport
