#include "tools/filewrite/file_write.h"

#include "tools/filewrite/file_guard.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    for (auto d = missing.rbegin(); d != missing.rend(); ++d) {
        run.dirs.push_back(*d);
        run.guards.push_back(file_guard_folder(*d));
    }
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

// The temporary file is hidden beside the file it stands for. The bits that would make a tool's
// output run with its owner's or group's rights are never copied: the new file is the tool
// user's, whoever owned the older one.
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
    size_t slot;
    int fd = file_guard_mkstemp(temp, &slot);
    if (fd < 0)
        return false;
    run.guards.push_back(slot);
    run.aside.push_back(temp);
    run.names.push_back(target);
    run.older.push_back(exists);
    mode_t mode = 0666;
    if (exists) {
        mode = st.st_mode & 0777;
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

static void file_run_unguard(file_run &run)
{
    for (size_t slot : run.guards)
        file_guard_drop(slot);
    run = file_run{};
}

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
    // A stop among the renames would leave some files new and some old, with nothing said:
    // it waits until every file has its name.
    file_guard_hold hold;
    for (; run.renamed < run.aside.size(); run.renamed++)
        if (std::rename(run.aside[run.renamed].c_str(), run.names[run.renamed].c_str()) != 0) {
            *failed = run.names[run.renamed];
            return false;
        }
    file_run_unguard(run);
    return true;
}

void file_run_undo(file_run &run)
{
    int err = errno;
    for (size_t i = 0; i < run.aside.size(); i++)
        if (i >= run.renamed)
            file_remove_regular(run.aside[i].c_str());
        else if (!run.older[i])
            file_remove_regular(run.names[i].c_str());
    for (auto d = run.dirs.rbegin(); d != run.dirs.rend(); ++d)
        rmdir(d->c_str());
    file_run_unguard(run);
    errno = err;
}

static std::string file_list(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

int file_run_fail(file_run &run, const char *tool, const std::string &path, int err)
{
    std::vector<std::string> replaced, left;
    for (size_t i = 0; i < run.names.size(); i++)
        (i < run.renamed && run.older[i] ? replaced : left).push_back(run.names[i]);
    file_run_undo(run);
    std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, path.c_str(), std::strerror(err));
    if (!replaced.empty())
        std::fprintf(stderr, "%s: replaced before that: %s\n%s: left as they were: %s\n", tool,
                     file_list(replaced).c_str(), tool, file_list(left).c_str());
    return 1;
}
