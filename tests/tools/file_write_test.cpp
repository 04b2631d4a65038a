// The shared whole-file writer on what may stand at the name it is given: nothing, an older
// file, links, a folder, devices; a run stopped by a signal, and one whose renames fail
// part-way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/tools/temp_root.h"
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

// Modes that let a program run with its owner's or group's rights, and the sticky bit.
void older_set_id_file(const fs::path &dir, mode_t mode)
{
    std::ofstream(dir / "out") << "an older file, longer than the new one";
    ASSERT_EQ(chmod((dir / "out").c_str(), mode), 0);
}

void older_setuid(const fs::path &dir)
{
    older_set_id_file(dir, 04751);
}

void older_setgid_sticky(const fs::path &dir)
{
    older_set_id_file(dir, 03755);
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
        {"an older set-user-ID file, whose bit is dropped", older_setuid, "out", 0, "out"},
        {"an older set-group-ID sticky file, whose bits are dropped", older_setgid_sticky, "out", 0, "out"},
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
            EXPECT_EQ(st.st_mode & 07777, had_file ? st_before.st_mode & 0777 : 0666 & ~mask);
        }
        fs::remove_all(dir);
    }
}

namespace {

// Every file and folder below dir, with a file's contents.
std::map<std::string, std::string> tree(const fs::path &dir)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir))
        files[e.path().lexically_relative(dir).string()] = e.is_directory() ? "folder" : read_all(e.path());
    return files;
}

bool write_aside(file_run &run, const fs::path &path, const std::string &bytes)
{
    return file_run_write_aside(run, path.string(), (const uint8_t *)bytes.data(), bytes.size());
}

}

// A signal that ends the process in the middle of a run takes away the run's hidden files and
// the folders it made, and the process still ends by that signal. A run finished before it
// stays.
TEST(ToolFileWrite, ASignalThatEndsTheProcessLeavesNothingOfTheRunUnderWay)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        temp_root dir;
        std::ofstream(dir.path / "older") << "an older file";
        std::map<std::string, std::string> before = tree(dir.path);
        before["kept"] = "a finished run";
        pid_t pid = fork();
        if (pid == 0) {
            file_run done;
            if (!write_aside(done, dir.path / "kept", "a finished run"))
                _exit(2);
            std::string failed;
            if (!file_run_finish(done, &failed))
                _exit(2);
            file_run run;
            if (file_run_make_dirs(run, (dir.path / "new" / "sub").string()) ||
                !write_aside(run, dir.path / "new" / "sub" / "a", "a new file") ||
                !write_aside(run, dir.path / "new" / "b", "a new file") ||
                !write_aside(run, dir.path / "older", "a new file"))
                _exit(2);
            raise(sig);
            _exit(3);
        }
        ASSERT_GT(pid, 0);
        int st = 0;
        ASSERT_EQ(waitpid(pid, &st, 0), pid);
        ASSERT_FALSE(WIFEXITED(st)) << "2: the run failed; 3: the signal did not end the process: "
                                    << WEXITSTATUS(st);
        EXPECT_TRUE(WIFSIGNALED(st));
        EXPECT_EQ(WTERMSIG(st), sig);
        EXPECT_EQ(tree(dir.path), before);
    }
}

namespace {

// Between the writes and the renames, something happens to one of the names.
struct finish_case {
    const char *what;
    void (*meddle)(file_run &run, const fs::path &dir);
    const char *failed;        // the name the run fails on
    int error;
    const char *replaced;      // the names that keep the new file
    const char *report;        // what the tool says on standard error, "@/" for dir
};

// The names are written in this order; "a", "b" and "d" were there before.
const char *const finish_names[] = {"n", "a", "b", "c", "d"};

// A temporary file that is gone fails its rename with ENOENT.
void lose_b(file_run &run, const fs::path &)
{
    unlink(run.aside[2].c_str());
}

void lose_n(file_run &run, const fs::path &)
{
    unlink(run.aside[0].c_str());
}

// A folder in the place of a file is found before any file is renamed.
void folder_at_c(file_run &, const fs::path &dir)
{
    fs::remove(dir / "c");
    fs::create_directories(dir / "c" / "inside");
}

}

// A finish that fails part-way leaves each output either replaced or as it was, never lost:
// an older file that was replaced stays replaced, a new file under a name that was free goes
// again, and the tool's report names both kinds.
TEST(ToolFileWrite, AFinishThatFailsPartWayLosesNoFileAndSaysWhichWereReplaced)
{
    const finish_case cases[] = {
        {"the third rename fails", lose_b, "b", ENOENT, "a",
         "tool: cannot write @/b: No such file or directory\n"
         "tool: replaced before that: @/a\n"
         "tool: left as they were: @/n, @/b, @/c, @/d\n"},
        {"the first rename fails", lose_n, "n", ENOENT, "",
         "tool: cannot write @/n: No such file or directory\n"},
        {"a folder takes a name", folder_at_c, "c", EISDIR, "",
         "tool: cannot write @/c: Is a directory\n"},
    };
    for (const finish_case &c : cases) {
        SCOPED_TRACE(c.what);
        temp_root dir;
        for (const char *name : {"a", "b", "d"})
            std::ofstream(dir.path / name) << "older " << name;
        file_run run;
        for (const char *name : finish_names)
            ASSERT_TRUE(write_aside(run, dir.path / name, std::string("new ") + name));
        c.meddle(run, dir.path);
        std::map<std::string, std::string> expected = tree(dir.path);
        for (const auto &[name, text] : tree(dir.path))
            if (name[0] == '.')
                expected.erase(name);
        for (const char *r = c.replaced; *r; r++)
            expected[std::string(1, *r)] = std::string("new ") + *r;

        std::string failed;
        errno = 0;
        ASSERT_FALSE(file_run_finish(run, &failed));
        int err = errno;
        EXPECT_EQ(err, c.error) << std::strerror(err);
        EXPECT_EQ(failed, (dir.path / c.failed).string());
        testing::internal::CaptureStderr();
        int status = file_run_fail(run, "tool", failed, err);
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        std::string want = c.report;
        for (size_t at = 0; (at = want.find("@/", at)) != std::string::npos;)
            want.replace(at, 1, dir.path.string()), at += dir.path.string().size();
        EXPECT_EQ(report, want);
        EXPECT_EQ(tree(dir.path), expected);
    }
}
