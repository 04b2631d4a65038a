// The real program end to end: menus answered on standard input, Esc sent later.
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct run_result {
    int status = -1;         // exit status, or -1 when killed
    std::string out;
    std::string err;
};

// Starts the program with a pipe on standard input, writes `first`, waits `delay_ms`,
// writes `later` (or closes the input at once when there is nothing later), and collects standard output until it exits
// (killed after `limit_ms`); standard error goes to a file, read once it has exited.
static run_result run_program(const char *path, const std::string &first, int delay_ms,
                              const std::string &later, int limit_ms)
{
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    FILE *err = tmpfile();
    EXPECT_NE(err, nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(fileno(err), 2);
        close(in[1]);
        close(out[0]);
        execl(path, path, (char *)nullptr);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(write(in[1], first.data(), first.size()), (ssize_t)first.size());
    // Nothing more to send: end of input follows the answers.
    bool closed = false;
    if (later.empty()) {
        close(in[1]);
        closed = true;
    }
    run_result r;
    int waited = 0;
    bool sent_later = false;
    char buf[4096];
    for (;;) {
        if (!sent_later && waited >= delay_ms) {
            if (!closed)
                (void)!write(in[1], later.data(), later.size());
            sent_later = true;
        }
        pollfd p = {out[0], POLLIN, 0};
        int n = poll(&p, 1, 20);
        if (n > 0) {
            ssize_t k = read(out[0], buf, sizeof buf);
            if (k <= 0)
                break;
            r.out.append(buf, (size_t)k);
        } else {
            waited += 20;
        }
        if (waited > limit_ms) {
            kill(pid, SIGKILL);
            break;
        }
    }
    if (!closed)
        close(in[1]);
    close(out[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    rewind(err);
    for (int c; (c = fgetc(err)) != EOF;)
        r.err += (char)c;
    fclose(err);
    return r;
}

static const char *const farewells[] = {"Meinaan, sano.", "Juu-sano.", "Juu-pati.", "Kuin kaunis Jurmala"};

TEST(Program, ReachesTheShowAndSaysFarewellOnEsc)
{
    // No sound device, the 320x240 grey mode, then Esc a little later.
    run_result r = run_program(VORTA_PATH, "0\n2\n", 600, "\x1b", 20000);
    EXPECT_EQ(r.status, 1);
    bool found = false;
    for (const char *f : farewells)
        found |= r.out.size() >= strlen(f) + 1 && r.out.compare(r.out.size() - strlen(f) - 1, std::string::npos,
                                                                 std::string(f) + "\n") == 0;
    EXPECT_TRUE(found) << r.out;
}

// Without a framebuffer the show runs headless: standard error says so in one line before the
// show, and standard output is only the menus and the farewell.
TEST(Program, HeadlessSaysSoOnStandardErrorOnly)
{
    int fb = open("/dev/fb0", O_RDWR);
    if (fb >= 0) {
        close(fb);
        GTEST_SKIP() << "this machine has a framebuffer";
    }
    run_result r = run_program(VORTA_PATH, "0\n2\n", 600, "\x1b", 20000);
    EXPECT_EQ(r.status, 1);
    const std::string head =
        "vorta: the picture is not shown: no usable framebuffer device (/dev/fb0: ";
    EXPECT_EQ(r.err.compare(0, head.size(), head), 0) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
    EXPECT_EQ(r.out.find("framebuffer"), std::string::npos) << r.out;

    // A start-up that ends at the mode menu sets no mode and so says nothing.
    r = run_program(VORTA_PATH, "0\n0\n", 0, "", 20000);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

struct menu_case {
    const char *name;
    const char *input;
    const char *last_line;
};

void PrintTo(const menu_case &c, std::ostream *os)
{
    *os << c.name;
}

// 300 digits and the newline.
const std::string long_answer = [] {
    std::string s(301, '7');
    s.back() = '\n';
    return s;
}();

class ProgramMenus : public testing::TestWithParam<menu_case> {};

TEST_P(ProgramMenus, BadAnswersEndWithTheirFatalLine)
{
    const menu_case &c = GetParam();
    run_result r = run_program(VORTA_PATH, c.input, 0, "", 20000);
    EXPECT_EQ(r.status, 1);
    std::string want = std::string(c.last_line) + "\n";
    ASSERT_GE(r.out.size(), want.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - want.size()), want);
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, ProgramMenus,
    testing::Values(menu_case{"sound_letter", "x\n", "Sound device failure. Exiting."},
                    menu_case{"sound_empty", "\n", "Sound device failure. Exiting."},
                    menu_case{"sound_eof", "", "Sound device failure. Exiting."},
                    menu_case{"sound_three", "3\n", "Sound device failure. Exiting."},
                    menu_case{"sound_long_line", long_answer.c_str(), "Sound device failure. Exiting."},
                    menu_case{"mode_esc", "0\n\x1b\n", "Esc pressed or mode not found. Exiting."}),
    [](const testing::TestParamInfo<menu_case> &i) { return std::string(i.param.name); });
