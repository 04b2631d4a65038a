// iff_load_file tests: a real file, a missing one and one that reads short.
#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "iff_fixture.h"
#include "picture/iff.h"

namespace {

// Counts the entries under /proc/self/fd, which include "." and ".." and the descriptor opendir
// itself holds, so the number only means something when compared with another call made the same
// way.
int open_fd_count()
{
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    while (d && readdir(d))
        n++;
    if (d)
        closedir(d);
    return n;
}

std::string temp_file(const bytes &content)
{
    char path[] = "/tmp/iff_load_XXXXXX";
    // mkstemp creates the file and rewrites the XXXXXX in place, so the returned string names it;
    // the caller must remove it.
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, content.data(), content.size()), (ssize_t)content.size());
    close(fd);
    return path;
}

// A file that reports more bytes than it yields: sysfs attributes claim a page.
const char *short_reading_file()
{
    // The first candidate that opens and whose end-of-file offset exceeds 64 bytes is used;
    // nullptr means none qualified, and the failure test then skips that case.
    for (const char *p : {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/devices/system/cpu/online",
                          "/sys/kernel/profiling"}) {
        FILE *f = std::fopen(p, "rb");
        if (!f)
            continue;
        std::fseek(f, 0, SEEK_END);
        long size = std::ftell(f);
        std::fclose(f);
        if (size > 64)
            return p;
    }
    return nullptr;
}

TEST(IffLoadFile, DecodesAFile)
{
    const bytes raw{1, 2, 3, 4, 5, 6};
    std::string path = temp_file(pf::picture("PBM ", 3, 2, 8, pf::literal(raw)));
    bytes dest(6), palette(768);
    // iff_load_file returns -1 with the success message and 0 on failure; a 3x2 picture with 8
    // planes decodes to 6 chunky bytes equal to the literal body.
    EXPECT_EQ(iff_load_file(path.c_str(), dest.data(), palette.data()), -1);
    EXPECT_STREQ(iff_message, "Picture loaded ok.");
    EXPECT_EQ(dest, raw);
    EXPECT_EQ(iff_load_file(path.c_str(), nullptr, nullptr), -1);
    EXPECT_STREQ(iff_message, "Destination is NULL.");
    std::remove(path.c_str());
}

TEST(IffLoadFile, FailuresLeaveNothingOpenOrAllocated)
{
    // Only the four tag bytes, with no length after them, which must be reported as an invalid
    // picture.
    std::string broken = temp_file(bytes{'F', 'O', 'R', 'M'});
    struct load_case {
        const char *name;
        const char *path;
        const char *text;
    };
    const load_case cases[] = {
        {"missing", "/nonexistent/picture.iff", "File not found!"},
        {"reads short", short_reading_file(), "Disk error."},
        {"not a picture", broken.c_str(), "Invalid picture."},
    };
    for (const load_case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.path)
            continue;
        bytes dest(16, 0xEE), palette(768, 0xEE);
        int fds = open_fd_count();
        // Equal descriptor counts and equal in-use heap bytes (uordblks) before and after the call
        // show that each failure path closes and frees what it opened; the 0xEE fill shows dest is
        // left as it was.
        size_t heap = mallinfo2().uordblks;
        EXPECT_EQ(iff_load_file(c.path, dest.data(), palette.data()), 0);
        EXPECT_STREQ(iff_message, c.text);
        EXPECT_EQ(open_fd_count(), fds);
        EXPECT_EQ(mallinfo2().uordblks, heap);
        EXPECT_EQ(dest, bytes(16, 0xEE));
    }
    std::remove(broken.c_str());
}

} // namespace
