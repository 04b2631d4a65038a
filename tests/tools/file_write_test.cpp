// The shared whole-file writer on what may stand at the name it is given: nothing, an older
// file, links, a folder, devices.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tools/filewrite/file_write.h"

namespace fs = std::filesystem;

namespace {

struct write_case {
    const char *what;
    void (*setup)(const fs::path &dir);  // what stands in dir before the write
    const char *name;                    // the name written, below dir
    int error;                           // 0: the write succeeds
    const char *lands;                   // where the bytes are then read back, below dir
};

void nothing(const fs::path &)
{
}

void older_file(const fs::path &dir)
{
    std::ofstream(dir / "out") << "an older file, longer than the new one";
    fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_write);
}

void link_to_file(const fs::path &dir)
{
    fs::create_directory(dir / "sub");
    std::ofstream(dir / "sub" / "target") << "an older file, longer than the new one";
    fs::create_symlink("sub/link", dir / "out");
    fs::create_symlink("target", dir / "sub" / "link");  // relative to sub, where it stands
}

void link_to_nothing(const fs::path &dir)
{
    fs::create_symlink("made", dir / "out");
}

void link_loop(const fs::path &dir)
{
    fs::create_symlink("out", dir / "out");
}

void folder(const fs::path &dir)
{
    fs::create_directory(dir / "out");
}

void link_to_null(const fs::path &dir)
{
    fs::create_symlink("/dev/null", dir / "out");
}

void link_to_full(const fs::path &dir)
{
    fs::create_symlink("/dev/full", dir / "out");
}

std::string read_all(const fs::path &p)
{
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}

TEST(ToolFileWrite, ReplacesWhatStandsAtTheNameOnlyWithAWholeFile)
{
    const write_case cases[] = {
        {"a new name", nothing, "out", 0, "out"},
        {"an older file, which keeps its mode", older_file, "out", 0, "out"},
        {"links to a file, which stay", link_to_file, "out", 0, "sub/target"},
        {"a link to nothing, whose target is made", link_to_nothing, "out", 0, "made"},
        {"a link to itself", link_loop, "out", ELOOP, nullptr},
        {"a folder", folder, "out", EISDIR, nullptr},
        {"a name in a missing folder", nothing, "missing/out", ENOENT, nullptr},
        {"a link to a device that takes all", link_to_null, "out", 0, nullptr},
        {"a link to a full device", link_to_full, "out", ENOSPC, nullptr},
    };
    const std::string bytes = "the new file";
    mode_t mask = umask(0);
    umask(mask);
    for (const write_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string t = (fs::temp_directory_path() / "file_write_XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        fs::path dir = t;
        c.setup(dir);
        fs::path out = dir / c.name;
        std::map<std::string, fs::file_type> before;
        for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir))
            before[e.path().string()] = e.symlink_status().type();
        struct stat st_before {};
        bool had_file = stat(out.c_str(), &st_before) == 0 && S_ISREG(st_before.st_mode);

        errno = 0;
        bool ok = file_write_whole(out.c_str(), (const uint8_t *)bytes.data(), bytes.size());
        int err = errno;
        EXPECT_EQ(ok, c.error == 0) << std::strerror(err);
        if (c.error) {
            EXPECT_EQ(err, c.error) << std::strerror(err);
        }

        // No temporary file is left, and every link and folder stays as it was.
        std::map<std::string, fs::file_type> after;
        for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir))
            after[e.path().string()] = e.symlink_status().type();
        if (c.lands && !before.count((dir / c.lands).string()))
            before[(dir / c.lands).string()] = fs::file_type::regular;
        EXPECT_EQ(after, before);
        if (c.lands) {
            EXPECT_EQ(read_all(dir / c.lands), bytes);
            struct stat st;
            ASSERT_EQ(stat((dir / c.lands).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, had_file ? st_before.st_mode & 07777 : 0666 & ~mask);
        }
        fs::remove_all(dir);
    }
}
