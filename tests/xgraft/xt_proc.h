// Test helpers: running a program with given input, environment and folder; a private Xvfb.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

struct xt_result {
    int status;      // exit status, or 128 + signal
    std::string out; // standard output
    std::string err; // standard error
};

struct xt_child {
    pid_t pid;
    int in_fd; // write end of the child's standard input, -1 once closed
};

// Starts argv[0] in folder dir with DISPLAY set to display ("" unsets it) and PATH prefixed
// by path_prefix when not empty; standard output goes to out_file and standard error to
// err_file when they are not empty.
xt_child xt_spawn(const std::vector<std::string> &argv, const std::string &dir,
                  const std::string &display, const std::string &path_prefix = "",
                  const std::string &out_file = "", const std::string &err_file = "");
void xt_write(xt_child &c, const std::string &bytes);
void xt_close_input(xt_child &c);
// Waits at most seconds for the child; kills it when it is still running then.
int xt_wait(xt_child &c, double seconds);
void xt_kill(xt_child &c);

// Runs a program to its end with the given input; captured standard output and error.
xt_result xt_run(const std::vector<std::string> &argv, const std::string &dir, const std::string &input,
                 const std::string &display = "", const std::string &path_prefix = "");

// A fresh empty folder under the system's temporary folder, removed by xt_rmdir.
std::string xt_tempdir();
void xt_rmdir(const std::string &dir);
std::string xt_read_file(const std::string &path);
void xt_write_file(const std::string &path, const std::string &bytes, int mode = 0644);

// An Xvfb server of one screen at the given depth on a display number it picks itself.
struct xt_xvfb {
    pid_t pid;
    std::string display; // ":N", empty when the server did not start
    std::string why;     // when it did not: how long it was waited for, how it ended, what it printed
};
// Starting a server is no real-time check: a loaded machine may take many seconds to run it.
constexpr int xt_xvfb_wait_seconds = 60;
xt_xvfb xt_xvfb_start(int depth);
void xt_xvfb_stop(xt_xvfb &x);
