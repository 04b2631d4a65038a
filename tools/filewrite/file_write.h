// Files read whole, and written whole or not at all, for the tools that make files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

// Appends the whole file to bytes; false with errno set when it cannot be read (a folder opens
// but fails here).
bool file_read_whole(const char *path, std::vector<uint8_t> &bytes);

// Writes size bytes to path. A file cut short (a full disk) is removed again, as it could pass
// for a whole one, while a device or a link of that name stays. False with errno set when the
// file cannot be written whole.
bool file_write_whole(const char *path, const uint8_t *data, size_t size);

// Removes path when it is a regular file, as one left cut short by a failed write; a link or a
// device of that name stays.
void file_remove_regular(const char *path);

// What one run of a tool has made so far, so that a run that fails can leave the folders as it
// found them.
struct file_run {
    std::vector<std::string> dirs;   // folders it made, outermost first
    std::vector<std::string> files;  // files it wrote under their own names
    std::vector<std::string> aside;  // files it wrote under temporary names...
    std::vector<std::string> names;  // ...and the names they take when the run is over
};

// Makes the folder dir with every folder above it that is missing, and notes the ones made.
std::error_code file_run_make_dirs(file_run &run, const std::string &dir);

// Writes size bytes under a temporary name beside path, which file_run_finish gives it. False
// with errno set when they cannot all be written.
bool file_run_write_aside(file_run &run, const std::string &path, const uint8_t *data, size_t size);

// Gives every file written aside its own name, replacing what had it, and empties the run: it
// is kept. When a name is taken by a folder no file is renamed: false with errno set and the
// name in failed.
bool file_run_finish(file_run &run, std::string *failed);

// Removes what the run made: its files (regular ones only: a link or device that was written
// through stays) and then its folders, each only when empty. The run is then empty.
void file_run_undo(file_run &run);
