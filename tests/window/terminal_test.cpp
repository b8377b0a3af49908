// The terminal the program was started from: printf and getch before the window opens, and the
// signals that end the program while it waits there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/machine.h"
#include "support/window_port.h"

namespace {

using namespace std::chrono_literals;

// A pseudo-terminal: the program reads the slave, the test types into the master.
struct Pty {
    int master = -1;
    int slave = -1;

    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    termios settings() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
    bool raw() const { return (settings().c_lflag & ICANON) == 0; }
    // Waits until the terminal is raw (or, after two seconds, gives up waiting).
    void await_raw() const {
        for (auto end = std::chrono::steady_clock::now() + 2s; !raw() && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(1ms);
        }
    }
};

// Puts `fd` in place of standard input or output while it lives.
class Redirect {
public:
    Redirect(int fd, int target) : target_(target), saved_(dup(target)) {
        std::fflush(stdout);
        if (fd >= 0) {
            dup2(fd, target);
        } else {
            close(target);
        }
    }
    ~Redirect() {
        std::fflush(stdout);
        dup2(saved_, target_);
        close(saved_);
    }

private:
    int target_;
    int saved_;
};

bool cooked(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_iflag & ICRNL); }

TEST(Terminal, GetchTakesOneKeyWithoutEchoAndRestoresTheTerminalRightAfter) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    ASSERT_TRUE(cooked(pty.settings()));
    Redirect input(pty.slave, STDIN_FILENO);
    window_port::attach();

    std::atomic<bool> first_read{false};
    std::thread typist([&] {
        pty.await_raw();
        EXPECT_EQ(write(pty.master, "q", 1), 1);
        for (auto end = std::chrono::steady_clock::now() + 2s; !first_read && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(1ms);
        }
        pty.await_raw();
        EXPECT_EQ(write(pty.master, "\r", 1), 1);
    });
    EXPECT_EQ(platform::getch(), 'q');
    EXPECT_TRUE(cooked(pty.settings()));
    first_read = true;
    EXPECT_EQ(platform::getch(), 13);  // Enter, not a line feed
    typist.join();

    EXPECT_TRUE(cooked(pty.settings()));
    fcntl(pty.master, F_SETFL, O_NONBLOCK);
    char echoed = 0;
    EXPECT_EQ(read(pty.master, &echoed, 1), -1) << "echoed: " << echoed;
}

TEST(Terminal, GetchReadsBytesFromAPipeAnd26AtItsEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "x\n", 2), 2);
    close(fds[1]);
    {
        Redirect input(fds[0], STDIN_FILENO);
        window_port::attach();
        EXPECT_EQ(platform::getch(), 'x');
        EXPECT_EQ(platform::getch(), '\n');
        EXPECT_EQ(platform::getch(), 26);
        EXPECT_EQ(platform::getch(), 26);
    }
    close(fds[0]);
    Redirect closed(-1, STDIN_FILENO);
    EXPECT_EQ(platform::getch(), 26);
}

TEST(Terminal, PrintfWritesItsBytesToStandardOutputAtOnce) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string written(64, '\0');
    {
        Redirect output(fds[1], STDOUT_FILENO);
        window_port::attach();
        platform::printf("Помилка: %d\n", -2);
        const ssize_t count = read(fds[0], written.data(), written.size());
        written.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    }
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(written, "Помилка: -2\n");
}

// A signal that ends the program while getch has the terminal raw: the terminal is restored and
// the program ends as by the signal, as a shell expects (130 for SIGINT, 143 for SIGTERM). The
// program runs in a child process, the test holds the terminal.
TEST(Terminal, SignalsWhileWaitingRestoreTheTerminalAndEndAsByTheSignal) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGALRM, SIGUSR1}) {
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(signal_number, SIG_DFL);
            const rlimit no_core{0, 0};  // SIGQUIT dumps core by default
            setrlimit(RLIMIT_CORE, &no_core);
            dup2(pty.slave, STDIN_FILENO);
            window_port::attach();
            std::thread([&pty, signal_number] {
                pty.await_raw();
                kill(getpid(), signal_number);
            }).detach();
            platform::getch();
            _exit(3);
        }
        int status = 0;
        pid_t ended = 0;
        for (auto end = std::chrono::steady_clock::now() + 5s; ended == 0 && std::chrono::steady_clock::now() < end;) {
            ended = waitpid(child, &status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(5ms);
        }
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << strsignal(signal_number) << ": the program did not end";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
            << strsignal(signal_number) << ": status " << status;
        EXPECT_TRUE(cooked(pty.settings())) << strsignal(signal_number);
    }
}

// Ctrl+Z while getch waits, then fg: the shell finds its own settings while the program is
// stopped, and the key is read raw again afterwards (one key, no echo, no Enter needed). The
// shell's part is played by the test, which holds the terminal: it stops and continues the child.
TEST(Terminal, ASuspendedWaitTakesTheTerminalRawAgainWhenContinued) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const termios shells = pty.settings();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A group of its own, whose parent (this test) stands in another group of the session:
        // in an orphaned group, as under a CI runner that started the test with setsid, the
        // kernel discards SIGTSTP instead of stopping the process.
        setpgid(0, 0);
        signal(SIGTSTP, SIG_DFL);
        signal(SIGCONT, SIG_DFL);
        dup2(pty.slave, STDIN_FILENO);
        window_port::attach();
        _exit(platform::getch() == 'q' ? 0 : 3);
    }
    const auto wait_for = [&](int options) {
        int status = 0;
        for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
            if (waitpid(child, &status, options | WNOHANG) == child) return status;
            std::this_thread::sleep_for(2ms);
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the child did not change state within 5 s";
        return -1;
    };
    pty.await_raw();
    ASSERT_TRUE(pty.raw());
    kill(child, SIGTSTP);
    const int stopped = wait_for(WUNTRACED);
    EXPECT_TRUE(WIFSTOPPED(stopped)) << stopped;
    EXPECT_TRUE(cooked(pty.settings()));  // put back before it stopped
    tcsetattr(pty.slave, TCSANOW, &shells);  // as a shell does when it takes the terminal back
    kill(child, SIGCONT);
    pty.await_raw();
    EXPECT_TRUE(pty.raw()) << "the terminal stayed cooked after SIGCONT";
    EXPECT_EQ(write(pty.master, "q", 1), 1);
    const int ended = wait_for(0);
    EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << ended;
    EXPECT_TRUE(cooked(pty.settings()));
}

}  // namespace
