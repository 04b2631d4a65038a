// Test helpers: child processes with pipes, scratch folders and a private Xvfb.
#include "tests/xgraft/xt_proc.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Builds the null-terminated pointer array that execv expects; the pointers point into the strings
// of argv, so argv must stay alive and unchanged until the exec.
static std::vector<char *> xt_cargv(const std::vector<std::string> &argv)
{
    std::vector<char *> v;
    for (const std::string &a : argv)
        v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

xt_child xt_spawn(const std::vector<std::string> &argv, const std::string &dir, const std::string &display,
                  const std::string &path_prefix, const std::string &out_file, const std::string &err_file)
{
    // The pipe is made before fork so the child inherits its read end and can take it as standard
    // input.
    int in[2];
    if (pipe(in) != 0)
        std::abort();
    // Built before fork, so the child does no allocation of its own for the argument list.
    std::vector<char *> cargv = xt_cargv(argv);
    pid_t pid = fork();
    if (pid == 0) {
        // The child gets SIGKILL when the test process dies, so a test that crashes leaves no
        // program running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Both pipe descriptors are closed in the child after the dup, so the parent holds the
        // only write end and closing it there gives the program end of input.
        dup2(in[0], 0);
        close(in[0]);
        close(in[1]);
        // Index i selects descriptor 1 + i: out_file replaces standard output (1) and err_file
        // standard error (2); an empty name leaves that stream as inherited.
        const std::string *files[] = {&out_file, &err_file};
        for (int i = 0; i < 2; i++) {
            if (files[i]->empty())
                continue;
            int fd = open(files[i]->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1 + i);
            close(fd);
        }
        // Status 126 marks a folder that could not be entered and 127 a program that could not be
        // started, so both show up as their own statuses in xt_wait.
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(126);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        // The prefix goes before the inherited PATH, so a program in path_prefix is found ahead of
        // one of the same name elsewhere.
        if (!path_prefix.empty())
            setenv("PATH", (path_prefix + ":" + std::getenv("PATH")).c_str(), 1);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    // The parent keeps only the write end, returned as in_fd.
    close(in[0]);
    return {pid, in[1]};
}

void xt_write(xt_child &c, const std::string &bytes)
{
    // The bytes go out in one call, which blocks until the child has read enough of them when they
    // exceed the pipe's capacity; a short write aborts the test process.
    if (write(c.in_fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size())
        std::abort();
}

void xt_close_input(xt_child &c)
{
    // Setting -1 makes later calls do nothing, since xt_wait and xt_kill close the input again
    // after a caller may already have.
    if (c.in_fd >= 0)
        close(c.in_fd);
    c.in_fd = -1;
}

static int xt_status(int st)
{
    // As a shell reports it: a child ended by SIGKILL (9) gives 137.
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

int xt_wait(xt_child &c, double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int st = 0;
    // Polls every 10 ms instead of blocking so the deadline can be checked; past it the child is
    // killed and reaped, which makes the returned status 137.
    while (waitpid(c.pid, &st, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &st, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xt_close_input(c);
    return xt_status(st);
}

void xt_kill(xt_child &c)
{
    kill(c.pid, SIGKILL);
    int st;
    waitpid(c.pid, &st, 0);
    xt_close_input(c);
}

xt_result xt_run(const std::vector<std::string> &argv, const std::string &dir, const std::string &input,
                 const std::string &display, const std::string &path_prefix)
{
    // Output and error go to files in a scratch folder, so the child never stalls on a full output
    // pipe while its input is still being written; the input is written whole and closed so the
    // program sees its end, and the child gets 30 seconds.
    std::string tmp = xt_tempdir();
    xt_child c = xt_spawn(argv, dir, display, path_prefix, tmp + "/out", tmp + "/err");
    xt_write(c, input);
    xt_close_input(c);
    int status = xt_wait(c, 30);
    xt_result r = {status, xt_read_file(tmp + "/out"), xt_read_file(tmp + "/err")};
    xt_rmdir(tmp);
    return r;
}

std::string xt_tempdir()
{
    // mkdtemp replaces the trailing XXXXXX in place, so templ is both the pattern and the
    // resulting folder name.
    std::string templ = (std::filesystem::temp_directory_path() / "xgraft-test-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        std::abort();
    return templ;
}

void xt_rmdir(const std::string &dir)
{
    std::filesystem::remove_all(dir);
}

std::string xt_read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void xt_write_file(const std::string &path, const std::string &bytes, int mode)
{
    // The temporary stream is flushed and closed at the end of this statement, before chmod sets
    // the mode, such as 0755 for a script that is run as a program.
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), (mode_t)mode);
}

// True once something accepts a connection on the X server's socket for display number.
static bool xt_x_socket_answers(const std::string &number)
{
    // Connecting to /tmp/.X11-unix/X followed by the number succeeds only once the server accepts
    // clients; the socket is closed either way.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", number.c_str());
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    bool up = connect(s, (sockaddr *)&address, sizeof address) == 0;
    close(s);
    return up;
}

static double xt_seconds_since(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

static std::string xt_seconds_text(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// Reads what the server wrote on its display descriptor so far into number; true at the line's end.
static bool xt_read_display_number(int fd, std::string &number)
{
    char c;
    // One byte per read keeps anything after the newline unread; when no data is there yet the
    // loop stops and the partial number stays in number for the next call.
    while (read(fd, &c, 1) == 1) {
        if (c == '\n')
            return true;
        number += c;
    }
    return false;
}

// Waits for the server started as pid to name its display on fd and then to accept a connection
// on its socket; the display number, or "" with the reason in why.
static std::string xt_xvfb_wait(pid_t pid, int fd, std::string &why)
{
    // Each turn first checks whether the server has ended, so a failing server is reported with
    // its status; until the number's line is complete the turns read it, then they probe the
    // socket.
    auto started = std::chrono::steady_clock::now();
    std::string number;
    bool named = false;
    while (xt_seconds_since(started) < xt_xvfb_wait_seconds) {
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) {
            why = "Xvfb ended with status " + std::to_string(xt_status(st)) + " after " +
                  xt_seconds_text(xt_seconds_since(started));
            return "";
        }
        if (!named) {
            pollfd p{fd, POLLIN, 0};
            // A descriptor closed without a number: the server is ending, seen on the next turn.
            if (poll(&p, 1, 100) == 1 && !(p.revents & POLLIN))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            named = xt_read_display_number(fd, number);
        } else if (xt_x_socket_answers(number)) {
            return number;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // On time running out the server is killed and reaped, so none is left behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // For example "Xvfb named no display within 60 s".
    why = named ? "the socket of Xvfb's display :" + number + " took no connection"
                : "Xvfb named no display";
    why += " within " + std::to_string(xt_xvfb_wait_seconds) + " s";
    return "";
}

xt_xvfb xt_xvfb_start(int depth)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    // Depth 16, for example, gives the screen "1024x768x16".
    std::string screen = "1024x768x" + std::to_string(depth);
    // The server is told the number of the pipe's write end, which it inherits across the exec.
    std::string fd_arg = std::to_string(fds[1]);
    std::string log_dir = xt_tempdir();
    std::string log = log_dir + "/xvfb.log";
    pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        // Standard input is /dev/null and both output streams go to the log, so what the server
        // prints can be added to the reason.
        int devnull = open("/dev/null", O_RDWR);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devnull, 0);
        dup2(out, 1);
        dup2(out, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd_arg.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", "-noreset", (char *)nullptr);
        // Standard error is the log here, so when execlp fails this line ends up in the reason
        // together with status 127.
        std::fprintf(stderr, "cannot run Xvfb: %s\n", std::strerror(errno));
        _exit(127);
    }
    // With the parent's write end closed, the read end sees the pipe close when the server ends
    // without naming a display.
    close(fds[1]);
    // Non-blocking, so reading the number returns instead of waiting for the rest of the line.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // Xvfb writes its display number once it accepts clients.
    std::string why;
    std::string number = xt_xvfb_wait(pid, fds[0], why);
    close(fds[0]);
    if (number.empty()) {
        // The log is read only when the start failed.
        std::string printed = xt_read_file(log);
        why += printed.empty() ? "; it printed nothing" : "; it printed:\n" + printed;
    }
    // The server keeps writing to its log after the folder is gone.
    xt_rmdir(log_dir);
    if (number.empty())
        return {-1, "", why};
    return {pid, ":" + number, ""};
}

void xt_xvfb_stop(xt_xvfb &x)
{
    // A failed start leaves pid -1, and kill with -1 would signal every process the test may
    // signal, so only a positive pid is stopped.
    if (x.pid > 0) {
        kill(x.pid, SIGTERM);
        waitpid(x.pid, nullptr, 0);
    }
    x.pid = -1;
}
