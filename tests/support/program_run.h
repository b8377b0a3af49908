// Runs the real program (DYNCHAR_BINARY) as a child process without any display, its standard
// output and error pipes, and reports what it printed, how it ended and what it left unread.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace program_run {

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;
    std::string stdin_left;  // what the program left unread of its standard input
};

enum class Stdin { pipe_with_two_bytes, closed };
enum class Stdout { pipe, pipe_closed_by_its_reader };

// A variable of the program's environment: name and value.
using Variable = std::pair<std::string, std::string>;

// The program with the arguments, DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset, and the
// locale variables LC_ALL, LC_MESSAGES and LANG unset unless `locale` sets them. Standard input
// is a pipe holding "xy", or closed; standard output a pipe, or one whose reader is gone (every
// write to it fails). Fails the test when it runs for more than 20 s.
inline ProgramRun run(const std::vector<std::string>& arguments, Stdin how = Stdin::pipe_with_two_bytes,
                      Stdout out_how = Stdout::pipe, const std::vector<Variable>& locale = {}) {
    ProgramRun run;
    int out[2], err[2], in[2];
    if (pipe(out) != 0 || pipe(err) != 0 || pipe(in) != 0) return run;
    if (out_how == Stdout::pipe_closed_by_its_reader) {
        close(out[0]);
        out[0] = open("/dev/null", O_RDONLY);
    }
    std::vector<const char*> argv{DYNCHAR_BINARY};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (how == Stdin::closed) {
            close(STDIN_FILENO);
        } else {
            dup2(in[0], STDIN_FILENO);
        }
        for (int fd = 3; fd < 256; ++fd) close(fd);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        for (const auto& [name, value] : locale) setenv(name.c_str(), value.c_str(), 1);
        execv(DYNCHAR_BINARY, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (how == Stdin::pipe_with_two_bytes) {
        (void)!write(in[1], "xy", 2);
    }
    close(in[1]);

    // At most 20 s: the program must not wait for more than the one key it was given.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            ADD_FAILURE() << "the program did not end within 20 s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<size_t>(n));
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    close(err[0]);
    fcntl(in[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(in[0], buffer, sizeof buffer)) > 0;) run.stdin_left.append(buffer, static_cast<size_t>(n));
    close(in[0]);
    return run;
}

}  // namespace program_run
