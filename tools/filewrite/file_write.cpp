#include "tools/filewrite/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool file_read_whole(const char *path, std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    int err = errno;
    std::fclose(f);
    errno = err;
    return ok;
}

bool file_write_whole(const char *path, const uint8_t *data, size_t size)
{
    file_run run;
    std::string failed;
    if (file_run_write_aside(run, path, data, size) && file_run_finish(run, &failed))
        return true;
    file_run_undo(run);
    return false;
}

// Removes path when it is a regular file, as one left cut short by a failed write; a link or a
// device of that name stays.
static void file_remove_regular(const char *path)
{
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISREG(st.st_mode))
        unlink(path);
}

std::error_code file_run_make_dirs(file_run &run, const std::string &dir)
{
    std::filesystem::path p = dir;
    if (!p.has_filename())
        p = p.parent_path();  // "a/b/" names the folder "a/b"
    std::vector<std::string> missing;  // innermost first
    for (; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        if (std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found)
            break;
        missing.push_back(p.string());
    }
    run.dirs.insert(run.dirs.end(), missing.rbegin(), missing.rend());
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec;
}

static bool file_write_fd(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        data += put;
        size -= (size_t)put;
    }
    return true;
}

// Where a write through path lands: path, or the end of the links that start there (a link
// that leads nowhere, to the name it would make). False with errno set when the links go round.
static bool file_final_name(const std::string &path, std::string *target)
{
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = p.string();
            return true;
        }
        std::error_code ec;
        std::filesystem::path to = std::filesystem::read_symlink(p, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
        p = p.parent_path() / to;  // an absolute target replaces the folder
    }
    errno = ELOOP;
    return false;
}

// Writes size bytes to fd and closes it. False with errno set when either fails.
static bool file_write_close(int fd, const uint8_t *data, size_t size)
{
    bool ok = file_write_fd(fd, data, size);
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    errno = err;
    return ok;
}

// The temporary file is hidden beside the file it stands for, and takes that file's mode, or
// the one that fopen would give a new file.
bool file_run_write_aside(file_run &run, const std::string &path, const uint8_t *data, size_t size)
{
    std::string target;
    if (!file_final_name(path, &target))
        return false;
    struct stat st;
    bool exists = lstat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        int fd = open(target.c_str(), O_WRONLY);
        return fd >= 0 && file_write_close(fd, data, size);
    }
    if (exists && access(target.c_str(), W_OK) != 0)
        return false;
    std::filesystem::path p = target;
    std::string hidden = ".";
    hidden += p.filename().string();
    hidden += ".XXXXXX";
    std::string temp = (p.parent_path() / hidden).string();
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    run.aside.push_back(temp);
    run.names.push_back(target);
    mode_t mode = 0666;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    if (fchmod(fd, mode) != 0) {
        int err = errno;
        close(fd);
        errno = err;
        return false;
    }
    return file_write_close(fd, data, size);
}

// A rename that fails after others were made leaves the renamed files in run.files.
bool file_run_finish(file_run &run, std::string *failed)
{
    for (const std::string &name : run.names) {
        struct stat st;
        if (lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            *failed = name;
            errno = EISDIR;
            return false;
        }
    }
    for (size_t i = 0; i < run.aside.size(); i++) {
        if (std::rename(run.aside[i].c_str(), run.names[i].c_str()) != 0) {
            *failed = run.names[i];
            return false;
        }
        run.files.push_back(run.names[i]);
    }
    run = file_run{};
    return true;
}

void file_run_undo(file_run &run)
{
    int err = errno;
    for (const std::string &f : run.files)
        file_remove_regular(f.c_str());
    for (const std::string &f : run.aside)
        file_remove_regular(f.c_str());
    for (auto d = run.dirs.rbegin(); d != run.dirs.rend(); ++d)
        rmdir(d->c_str());
    run = file_run{};
    errno = err;
}
