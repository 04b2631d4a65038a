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

// Writes size bytes to path, as one run of file_run_write_aside and file_run_finish: a file
// that was there keeps what it held unless the new one was written whole. False with errno set
// when the file cannot be written whole.
bool file_write_whole(const char *path, const uint8_t *data, size_t size);

// What one run of a tool has made so far, so that a run that fails can leave the folders as it
// found them.
struct file_run {
    std::vector<std::string> dirs;   // folders it made, outermost first
    std::vector<std::string> files;  // files it wrote under their own names
    std::vector<std::string> aside;  // files it wrote under temporary names...
    std::vector<std::string> names;  // ...and the names they take when the run is over (where
                                     // a name is a link, the file the links lead to)
};

// Makes the folder dir with every folder above it that is missing, and notes the ones made.
std::error_code file_run_make_dirs(file_run &run, const std::string &dir);

// Writes size bytes under a temporary name beside path, which file_run_finish gives it; a link
// at path is followed, and keeps leading where it did. A device (or a link to one) at path is
// written through at once, as there is no file to keep. A folder at path, or a file there that
// may not be written, fails as opening it would. False with errno set when the bytes cannot
// all be written.
bool file_run_write_aside(file_run &run, const std::string &path, const uint8_t *data, size_t size);

// Gives every file written aside its own name, replacing what had it, and empties the run: it
// is kept. When a name is taken by a folder no file is renamed: false with errno set and the
// name in failed.
bool file_run_finish(file_run &run, std::string *failed);

// Removes what the run made: its files (regular ones only: a link or device that was written
// through stays) and then its folders, each only when empty. The run is then empty; errno
// stays as it was.
void file_run_undo(file_run &run);
