#include "platform/host/posix/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/host/posix/png_file.h"
#include "platform/keys.h"

namespace platform::posix {
namespace {

// The settings terminal_getch found and set, valid while raw_mode_active is set. Written before the
// flag is raised, so that a signal handler never reads them half written.
termios saved_settings{};
termios raw_settings{};  // what terminal_getch set, for after a stop (SIGTSTP, SIGSTOP)
volatile std::sig_atomic_t raw_mode_active = 0;

// Ends the program as the signal would have, the terminal restored and a half-written screenshot
// removed first: the default action is put back and the signal raised again, so that it is
// delivered as soon as this returns and the parent sees the process killed by it (a shell
// reports 130 for SIGINT, 143 for SIGTERM).
extern "C" void end_on_signal(int signal_number) {
    restore_terminal();
    remove_unfinished_png();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// The raw settings again, where a key is being read and the process is in the foreground (or the
// terminal is none of its own to be in the background of). Async-signal-safe.
void take_terminal_raw_again() {
    if (!raw_mode_active) return;
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    if (foreground < 0 || foreground == getpgrp()) tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
}

// Ctrl+Z while a key is read raw: the terminal goes back to its own settings for the shell, then
// the process stops as by the signal. Async-signal-safe.
extern "C" void stop_on_signal(int signal_number) {
    const int saved_errno = errno;
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, signal_number);
    std::raise(signal_number);
    sigprocmask(SIG_UNBLOCK, &stopping, nullptr);  // stops here until SIGCONT
    struct sigaction again {};
    again.sa_handler = stop_on_signal;
    sigemptyset(&again.sa_mask);
    sigaction(signal_number, &again, nullptr);
    // Continued, or never stopped (the system drops the stop of an orphaned process group): the
    // read goes on, raw again.
    take_terminal_raw_again();
    errno = saved_errno;
}

// Continued (fg) while a key is read: the shell has given the terminal its own settings, so the
// raw ones go in again, unless the process now runs in the background, where it would only be
// stopped again for touching the terminal. Async-signal-safe.
extern "C" void continue_on_signal(int) {
    const int saved_errno = errno;
    take_terminal_raw_again();
    errno = saved_errno;
}

// Only where the signal still has its default action: one that is ignored when the program
// starts (a background job's SIGINT) stays ignored, and the handlers of a sanitizer or a
// debugger stay theirs.
void install(int signal_number, void (*handler)(int) = end_on_signal) {
    struct sigaction previous {};
    if (sigaction(signal_number, nullptr, &previous) != 0) return;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// The signals whose default action ends the process. SIGPIPE is not among them: it is ignored.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

int read_byte() {
    unsigned char byte = 0;
    ssize_t count = 0;
    do {
        count = read(STDIN_FILENO, &byte, 1);
    } while (count < 0 && errno == EINTR);
    return count == 1 ? byte : code::end_of_input;
}

}  // namespace

void terminal_write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int terminal_getch() {
    termios settings{};
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &settings) != 0) return read_byte();

    termios raw = settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    saved_settings = settings;
    raw_settings = raw;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    raw_mode_active = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    const int key = read_byte();

    tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    raw_mode_active = 0;
    return key;
}

void restore_terminal() {
    if (raw_mode_active) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
}

void install_signal_handlers() {
    for (const int signal_number : ending_signals) install(signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) install(signal_number);
    install(SIGTSTP, stop_on_signal);
    install(SIGCONT, continue_on_signal);
    // A write to a closed pipe fails with EPIPE instead, and terminal_write ignores it.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform::posix
