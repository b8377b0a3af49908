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

// The settings terminal_getch found, valid while raw_mode_active is set. Written before the
// flag is raised, so that a signal handler never reads them half written.
termios saved_settings{};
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

// Only where the signal still has its default action: one that is ignored when the program
// starts (a background job's SIGINT) stays ignored, and the handlers of a sanitizer or a
// debugger stay theirs.
void install(int signal_number) {
    struct sigaction previous {};
    if (sigaction(signal_number, nullptr, &previous) != 0) return;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = end_on_signal;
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

    saved_settings = settings;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    raw_mode_active = 1;

    termios raw = settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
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
    // A write to a closed pipe fails with EPIPE instead, and terminal_write ignores it.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform::posix
