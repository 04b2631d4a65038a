// The record walk of the build patcher, the input load and the input fingerprint.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xgraft/xg_patch.h"

uint8_t loadbuf[xg_loadbuf_size];
const char *xg_error = "";

uint64_t xg_checksum(const uint8_t *p, int32_t n)
{
    uint64_t h = 0xcbf29ce484222325u;
    for (int32_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 0x100000001b3u;
    return h;
}

// Opened without waiting (a FIFO would wait for a writer for ever) and refused at once unless
// it is a regular file; reads then block as usual.
int32_t xg_load(const char *name)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        if (fd >= 0)
            close(fd);
        xg_error = "cannot open the input";
        return -1;
    }
    int32_t n = 0;
    while (n < xg_loadbuf_size) {
        ssize_t got = read(fd, loadbuf + n, (size_t)(xg_loadbuf_size - n));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            close(fd);
            xg_error = "cannot read the input";
            return -1;
        }
        if (got == 0)
            break;
        n += (int32_t)got;
    }
    close(fd);
    return n;
}

// A symbolic link is refused, never written through. An old file of the name is removed and
// the output made anew, so nothing that shares the old file (a hard link) is changed either;
// O_EXCL refuses whatever takes the name between the two steps.
int xg_create(const char *name)
{
    struct stat st;
    if (lstat(name, &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return -1;
        if (S_ISREG(st.st_mode))
            unlink(name);
    }
    return open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
}

static int32_t xg_field(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

static int32_t xg_write(int fd, const uint8_t *p, int32_t len)
{
    if (write(fd, p, (size_t)len) != (ssize_t)len) {
        xg_error = "cannot write the output";
        return 0;
    }
    return 1;
}

static int32_t xg_fail(const char *why)
{
    xg_error = why;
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
