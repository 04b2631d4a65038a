// Console answer lines, read with read(2) one byte at a time so no byte past the line is taken.
#include <cerrno>
#include <unistd.h>

#include "display/vid_line.h"

int32_t vid_read_line(char *line, int32_t size)
{
    int32_t kept = 0;
    for (;;) {
        char c;
        ssize_t got = read(0, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || c == '\n')
            break;
        if (kept < size - 1)
            line[kept++] = c;
    }
    line[kept] = 0;
    return kept;
}
