// The record walk of the build patcher, the input load and the input fingerprint.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xgraft/xg_patch.h"

uint8_t loadbuf[xg_loadbuf_size];
const char *xg_error = "";
const char *xg_reason = nullptr;

static void xg_file_error(const char *what, const char *reason)
{
    xg_error = what;
    xg_reason = reason;
}

// Why a name that is there is no regular file to read or replace.
static const char *xg_not_regular(mode_t mode)
{
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    return S_ISLNK(mode) ? "a symbolic link, never written through" : "not a regular file";
}

uint64_t xg_checksum(const uint8_t *p, int32_t n)
{
    uint64_t h = 0xcbf29ce484222325u;
    for (int32_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 0x100000001b3u;
    return h;
}

// Opened without waiting (a FIFO would wait for a writer for ever) and refused at once unless
// it is a regular file; reads then block as usual.
static int xg_open_regular(const char *name)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        xg_file_error("cannot open", std::strerror(errno));
        return -1;
    }
    struct stat st;
    const char *why = nullptr;
    if (fstat(fd, &st) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = xg_not_regular(st.st_mode);
    if (!why)
        return fd;
    close(fd);
    xg_file_error("cannot open", why);
    return -1;
}

int32_t xg_load(const char *name)
{
    int fd = xg_open_regular(name);
    if (fd < 0)
        return -1;
    int32_t n = 0;
    while (n < xg_loadbuf_size) {
        ssize_t got = read(fd, loadbuf + n, (size_t)(xg_loadbuf_size - n));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            xg_file_error("cannot read", std::strerror(errno));
            close(fd);
            return -1;
        }
        if (got == 0)
            break;
        n += (int32_t)got;
    }
    close(fd);
    return n;
}

// A symbolic link is refused, never written through, as is a folder, FIFO or device of the
// name. An old file of the name is removed and the output made anew, so nothing that shares
// the old file (a hard link) is changed either; O_EXCL refuses whatever takes the name between
// the two steps.
int xg_create(const char *name)
{
    struct stat st;
    const char *why = nullptr;
    if (lstat(name, &st) == 0) {
        if (!S_ISREG(st.st_mode))
            why = xg_not_regular(st.st_mode);
        else if (unlink(name) != 0)
            why = std::strerror(errno);
    }
    int fd = -1;
    if (!why && (fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644)) < 0)
        why = std::strerror(errno);
    if (why)
        xg_file_error("cannot create", why);
    return fd;
}

static int32_t xg_field(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// A write cut short (a full disk) sets no errno: the rest is tried once more to learn why.
static int32_t xg_write(int fd, const uint8_t *p, int32_t len)
{
    ssize_t put = write(fd, p, (size_t)len);
    if (put == (ssize_t)len)
        return 1;
    const char *why = "the write was cut short";
    if (put < 0 || write(fd, p + put, (size_t)(len - put)) < 0)
        why = std::strerror(errno);
    xg_file_error("cannot write", why);
    return 0;
}

static int32_t xg_fail(const char *why)
{
    xg_file_error(why, nullptr);
    return 0;
}

// No record starts in the table's last byte. Every bound is checked as a difference against
// what is left, so no sum of fields can overflow.
int32_t xg_walk(const uint8_t *table, int32_t table_size, int32_t n, int fd)
{
    int32_t i = 0;
    while (i < table_size - 1) {
        uint8_t op = table[i++];
        if (op == xg_op_end)
            return 1;
        if (op == xg_op_copy) {
            if (table_size - i < 8)
                return xg_fail("a copy record runs past the end of the table");
            int32_t offset = xg_field(table + i);
            int32_t length = xg_field(table + i + 4);
            i += 8;
            if (offset < 0 || length < 0)
                return xg_fail("a copy record has a negative offset or length");
            if (offset > n || length > n - offset)
                return xg_fail("a copy record reads past the end of the input");
            if (!xg_write(fd, loadbuf + offset, length))
                return 0;
        } else {
            if (table_size - i < 4)
                return xg_fail("a literal record runs past the end of the table");
            int32_t length = xg_field(table + i);
            i += 4;
            if (length < 0)
                return xg_fail("a literal record has a negative length");
            if (length > table_size - i)
                return xg_fail("a literal record runs past the end of the table");
            if (!xg_write(fd, table + i, length))
                return 0;
            i += length;
        }
    }
    return 1;
}
