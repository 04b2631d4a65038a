// Whole-file reads of a tool's inputs.
#include "tools/filewrite/file_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opened without waiting, as a FIFO would wait for a writer for ever, and refused unless it is
// a regular file; reads then block as usual. -1 with the reason in why.
static int file_open_regular(const char *path, std::string *why)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        *why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        *why = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        *why = "not a regular file";
    else
        return fd;
    close(fd);
    return -1;
}

bool file_read_whole(const char *path, std::vector<uint8_t> &bytes, std::string *why)
{
    int fd = file_open_regular(path, why);
    if (fd < 0)
        return false;
    uint8_t chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *why = std::strerror(errno);
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    return true;
}
