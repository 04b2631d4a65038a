// The hidden files and new folders of the runs under way, removed when a signal ends the
// process (SIGKILL aside), so that a stopped tool leaves nothing of its run either.
#pragma once
#include <csignal>
#include <cstddef>
#include <string>

// Makes the temporary file template (ending in XXXXXX) names and notes it for removal; the
// name is noted before a signal can end the process with the file unnoted. The open file, or
// -1 with errno set as mkstemp sets it. slot tells file_guard_drop which it is.
int file_guard_mkstemp(std::string &name, size_t *slot);

// Notes a folder that is about to be made, removed at a signal when it is empty by then.
size_t file_guard_folder(const std::string &name);

// Forgets a name noted before: its file was renamed or removed, or its folder is kept.
void file_guard_drop(size_t slot);

// Holds back the signals that the handler takes while it lives, for steps that must not be cut
// in two: a signal that comes meanwhile ends the process when the hold ends.
struct file_guard_hold {
    sigset_t old;
    file_guard_hold();
    ~file_guard_hold();
};
