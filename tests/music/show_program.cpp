// The real program run by a device test.
#include "tests/music/show_program.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/music/dsp_card.h"

bool show_start(show_program &p, const char *path, const char *preload, const char *answers,
                const std::string &errors_path, const std::vector<std::string> &env)
{
    // The `to` pipe carries the answers to the program's standard input and the `from` pipe
    // carries its standard output back.
    int to[2], from[2];
    if (pipe(to) != 0 || pipe(from) != 0)
        return false;
    p.errors_path = errors_path;
    p.pid = fork();
    if (p.pid == 0) {
        // Standard input, output and error are set up before close_range, which closes every
        // descriptor from 3 up, including these pipe ends and the error file's own descriptor.
        dup2(to[0], 0);
        dup2(from[1], 1);
        int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(errors, 2);
        // Nothing of the test's own reaches the program: a card's read end held by the program
        // itself would keep a stopped card from ever failing its writes.
        close_range(3, ~0u, 0);
        setenv("LD_PRELOAD", preload, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        for (const std::string &assignment : env)
            putenv(strdup(assignment.c_str()));
        execl(path, path, (char *)nullptr);
        // Reached only when execl fails; _exit leaves the test's buffers and exit handlers alone
        // in the child.
        _exit(127);
    }
    // The parent drops the child's ends, so reading p.out reaches end of file once the program's
    // side is closed.
    close(to[0]);
    close(from[1]);
    p.in = to[1];
    p.out = from[0];
    p.started_ms = dsp_now_ms();
    size_t length = std::strlen(answers);
    return p.pid > 0 && write(p.in, answers, length) == (ssize_t)length;
}

bool show_collect(show_program &p, int timeout_ms)
{
    pollfd ready = {p.out, POLLIN, 0};
    // A timeout or a poll failure counts as "not at the end yet"; only a read of 0 bytes or an
    // error returns false.
    if (poll(&ready, 1, timeout_ms) <= 0)
        return true;
    char buffer[4096];
    ssize_t n = read(p.out, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    p.text.append(buffer, (size_t)n);
    return true;
}

int64_t show_quit(show_program &p)
{
    int64_t esc = dsp_now_ms();
    if (write(p.in, "\x1b", 1) != 1)
        return -1;
    // Drains standard output in 5 ms polls until end of file or 5 s after Esc.
    while (dsp_now_ms() - esc < 5000 && show_collect(p, 5)) {
    }
    int status = 0;
    // Polls every millisecond; past 5 s, SIGKILL is sent on each pass until the child is reaped.
    while (waitpid(p.pid, &status, WNOHANG) == 0) {
        if (dsp_now_ms() - esc > 5000)
            kill(p.pid, SIGKILL);
        usleep(1000);
    }
    int64_t took = dsp_now_ms() - esc;
    p.pid = -1;
    p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return took;
}

std::string show_last_line(const show_program &p)
{
    const std::string &text = p.text;
    // Only complete lines count. For "a\nbc\n", rfind from index 3 finds 1, so start is 2 and the
    // result is "bc".
    if (text.size() < 2 || text.back() != '\n')
        return "";
    size_t start = text.rfind('\n', text.size() - 2);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, text.size() - 1 - start);
}

std::string show_errors(const show_program &p)
{
    std::ifstream in(p.errors_path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void show_end(show_program &p)
{
    if (p.pid > 0) {
        kill(p.pid, SIGKILL);
        waitpid(p.pid, nullptr, 0);
        p.pid = -1;
    }
    if (p.in >= 0)
        close(p.in);
    if (p.out >= 0)
        close(p.out);
    p.in = p.out = -1;
    if (!p.errors_path.empty())
        unlink(p.errors_path.c_str());
}

std::vector<pid_t> children_of(pid_t parent)
{
    std::vector<pid_t> out;
    DIR *proc = opendir("/proc");
    if (!proc)
        return out;
    while (dirent *e = readdir(proc)) {
        // Names such as "self" give 0 from atoi and are skipped.
        pid_t pid = (pid_t)std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing ')'.
        size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent)
            out.push_back(pid);
    }
    closedir(proc);
    return out;
}
