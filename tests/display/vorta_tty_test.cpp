// The program on a terminal: whatever keys come during the show, it ends with it cooked.
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct key_case {
    const char *name;
    std::string keys;
    int signal;   // the signal that ends the program, 0 when Esc ends it with status 1
};

// Bytes 3 and 28 are the default interrupt and quit characters of a terminal and would raise
// signals, and 27 would end the show early; byte 0 is skipped by starting at 1.
std::string every_plain_byte()
{
    std::string s;
    for (int b = 1; b < 256; b++)
        if (b != 27 && b != 3 && b != 28)
            s += (char)b;
    return s + "\033";
}

bool lflag(int fd, tcflag_t bits)
{
    struct termios t;
    // This is false if any of the bits is clear, and also false when tcgetattr fails.
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & bits) == bits;
}

TEST(VortaOnATerminal, EndsCookedWhateverTheKeys)
{
    const key_case cases[] = {
        {"Esc", "x\033", 0},
        {"arrow key", "\033[A", 0},
        {"Ctrl-Z, then Esc", "\032\033", 0},
        {"every other byte, then Esc", every_plain_byte(), 0},
        {"Ctrl-C", "ab\003", SIGINT},
        {"Ctrl-backslash", "\034", SIGQUIT},
    };
    for (const key_case &c : cases) {
        // A fresh pseudo-terminal for each case keeps one case's terminal modes from carrying into
        // the next.
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        std::string name = ptsname(master);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child becomes session leader, so opening the slave without O_NOCTTY makes it the
            // controlling terminal, which Ctrl-C and Ctrl-backslash need to deliver signals.
            setsid();
            int tty = open(name.c_str(), O_RDWR);
            dup2(tty, 0);
            dup2(tty, 1);
            dup2(tty, 2);
            close(master);
            execl(VORTA_PROGRAM, "vorta", (char *)nullptr);
            // Reached only when exec fails.
            _exit(127);
        }
        // The parent's own handle on the slave, used to read its termios flags.
        int slave = open(name.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        // Input queued before the program reads it.
        ASSERT_EQ(write(master, "0\n1\n", 4), 4);

        // Read the program's output throughout; send the keys once the show has the terminal raw.
        std::string out;
        bool sent = false;
        int status = 0;
        pid_t done = 0;
        // At most 3000 rounds of a 10 ms poll, about 30 seconds, before the child is killed.
        for (int i = 0; i < 3000 && done == 0; i++) {
            struct pollfd p = {master, POLLIN, 0};
            char buf[4096];
            if (poll(&p, 1, 10) == 1 && (p.revents & POLLIN)) {
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0)
                    out.append(buf, n);
            }
            // A cleared ICANON means the program has put the terminal in raw mode; the keys are
            // sent only once.
            if (!sent && !lflag(slave, ICANON)) {
                ASSERT_EQ(write(master, c.keys.data(), c.keys.size()), (ssize_t)c.keys.size());
                sent = true;
            }
            done = waitpid(pid, &status, WNOHANG);
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << c.name << ": still running; output:\n" << out;
        }
        EXPECT_TRUE(sent) << c.name;
        EXPECT_NE(out.find("Please select display mode:"), std::string::npos) << c.name;
        if (c.signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.name << ": " << status;
        }
        // After the program ends, both canonical mode and echo must be back on.
        EXPECT_TRUE(lflag(slave, ICANON | ECHO)) << c.name;
        close(slave);
        close(master);
    }
}

}  // namespace
