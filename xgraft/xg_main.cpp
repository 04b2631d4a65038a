// xgraft: writes Xvorta from vorta with the built-in block-delta table and marks it executable.
// Arguments, if any, are ignored.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "xgraft/xg_patch.h"

[[noreturn]] static void xg_die(const char *why)
{
    std::fprintf(stderr, "xgraft: %s\n", why);
    std::exit(1);
}

// A failure after Xvorta was created removes it, so no half-written program is left.
[[noreturn]] static void xg_die_output(int fd, const char *why)
{
    close(fd);
    unlink("Xvorta");
    xg_die(why);
}

int main()
{
    int32_t n = xg_load("vorta");
    if (n < 0)
        xg_die(xg_error);
    // The table fits one build only: any other input would give a broken Xvorta.
    if (n != sag_input_size || xg_checksum(loadbuf, n) != sag_input_sum)
        xg_die("vorta is not the build that this xgraft was made for");

    int fd = xg_create("Xvorta");
    if (fd < 0)
        xg_die("cannot create Xvorta");
    if (!xg_walk(sag, sag_size, n, fd))
        xg_die_output(fd, xg_error);
    // The command's result is not examined.
    [[maybe_unused]] int chmod_status = std::system("chmod a+x Xvorta");
    if (close(fd) != 0) {
        unlink("Xvorta");
        xg_die("cannot close Xvorta");
    }
    return 0;
}
