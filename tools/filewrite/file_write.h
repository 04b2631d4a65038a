// Files read whole, and written whole or not at all, for the tools that make files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

// Appends the whole file to bytes. A FIFO, device or socket is refused at once, without
// waiting for a writer or reading without end. False with the reason in why when the file
// cannot be read: the system's words, or "not a regular file".
bool file_read_whole(const char *path, std::vector<uint8_t> &bytes, std::string *why);

// Writes size bytes to path, as one run of file_run_write_aside and file_run_finish: a file
// that was there keeps what it held unless the new one was written whole. False with errno set
// when the file cannot be written whole.
bool file_write_whole(const char *path, const uint8_t *data, size_t size);

// What one run of a tool has made so far, so that a run that fails can leave the folders as it
// found them. Until the run is finished or undone, a signal that ends the process removes its
// temporary files and the folders it made.
struct file_run {
    std::vector<std::string> dirs;   // folders it made, outermost first
    std::vector<std::string> aside;  // files it wrote under temporary names...
    std::vector<std::string> names;  // ...and the names they take when the run is over (where
                                     // a name is a link, the file the links lead to)
    std::vector<bool> older;         // whether a file had that name when the new one was written
    size_t renamed = 0;              // how many names have their new file (a finish that failed)
    std::vector<size_t> guards;      // its entries in the table of the signal handler
};

// Makes the folder dir with every folder above it that is missing, and notes the ones made.
std::error_code file_run_make_dirs(file_run &run, const std::string &dir);

// Writes size bytes under a temporary name beside path, which file_run_finish gives it; a link
// at path is followed, and keeps leading where it did. The file takes the permissions of the
// file it replaces, without set-user-ID, set-group-ID and sticky bits, or those that fopen
// would give a new file. A device (or a link to one) at path is written through at once, as
// there is no file to keep. A folder at path, or a file there that may not be written, fails
// as opening it would. False with errno set when the bytes cannot all be written.
bool file_run_write_aside(file_run &run, const std::string &path, const uint8_t *data, size_t size);

// Gives every file written aside its own name, in the order written, replacing what had it,
// and empties the run: it is kept. When a name is taken by a folder no file is renamed. False
// with errno set and the name in failed when a rename fails: the names before it have their
// new files already (run.renamed of them).
bool file_run_finish(file_run &run, std::string *failed);

// Removes what the run made: its temporary files, a file that a failed finish gave a name that
// nothing had before (a file that it put in the place of an older one stays: the older one is
// gone), and then its folders, each only when empty. A link or device that was written
// through stays. The run is then empty; errno stays as it was.
void file_run_undo(file_run &run);

// Ends a failed run of the tool: undoes it and says on standard error that path cannot be
// written, and err's words; when a failed finish had replaced older files already, a second
// and third line name those and the outputs that were left as they were. Returns 1, the
// tool's exit status.
int file_run_fail(file_run &run, const char *tool, const std::string &path, int err);
