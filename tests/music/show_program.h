// The real program run by a device test: the answers on standard input, standard output
// collected, standard error kept in a file, Esc, and the processes it leaves behind.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct show_program {
    pid_t pid = -1;
    int in = -1, out = -1;      // its standard input and output
    int64_t started_ms = 0;
    std::string text;           // standard output so far
    std::string errors_path;    // its standard error
    int status = -2;            // exit status after show_quit; -1 when it did not exit
};

// Starts the program at path with LD_PRELOAD=preload and the extra variables ("NAME=value"),
// and writes the answers; false on failure.
bool show_start(show_program &p, const char *path, const char *preload, const char *answers,
                const std::string &errors_path, const std::vector<std::string> &env = {});
// Reads what standard output has within timeout_ms; false at its end.
bool show_collect(show_program &p, int timeout_ms);
// Esc, then standard output to its end and the exit; the milliseconds from Esc to the exit.
// A program that has not ended 5 s after Esc is killed.
int64_t show_quit(show_program &p);
// The last complete line of standard output, without its line feed.
std::string show_last_line(const show_program &p);
// All of standard error.
std::string show_errors(const show_program &p);
// Kills a program still running, closes its pipes and removes its error file.
void show_end(show_program &p);

// Pids of the running (or dead, unreaped) children of parent.
std::vector<pid_t> children_of(pid_t parent);
