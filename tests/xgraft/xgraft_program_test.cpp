// xgraft as a program: the fixture builds in scratch folders, and the real one on our vorta.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/xgraft/xt_fixture.h"
#include "tests/xgraft/xt_proc.h"

namespace {

// A scratch folder, and a fake chmod ahead in PATH that leaves a mark when the command runs.
class XgraftRun : public ::testing::Test {
protected:
    std::string dir = xt_tempdir();
    std::string bin = xt_tempdir();

    void SetUp() override
    {
        xt_write_file(bin + "/chmod", "#!/bin/sh\necho \"$@\" > chmod-ran\nexec /bin/chmod \"$@\"\n", 0755);
    }
    void TearDown() override
    {
        xt_rmdir(dir);
        xt_rmdir(bin);
    }
    xt_result run(const char *program) { return xt_run({program}, dir, "", "", bin); }
    bool exists(const char *name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }
};

TEST_F(XgraftRun, WritesTheOutputAndMarksItExecutable)
{
    xt_write_file(dir + "/vorta", xt_fixture_input);
    xt_result r = run(XT_XGRAFT_GOOD);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(xt_read_file(dir + "/Xvorta"), "HEAD456789abTAIL");
    EXPECT_EQ(xt_read_file(dir + "/chmod-ran"), "a+x Xvorta\n");
    struct stat st;
    ASSERT_EQ(stat((dir + "/Xvorta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0111, 0111u);
}

TEST_F(XgraftRun, TruncatesAnOldOutput)
{
    xt_write_file(dir + "/vorta", xt_fixture_input);
    xt_write_file(dir + "/Xvorta", std::string(100, 'o'));
    EXPECT_EQ(run(XT_XGRAFT_GOOD).status, 0);
    EXPECT_EQ(xt_read_file(dir + "/Xvorta"), "HEAD456789abTAIL");
}

// Inputs that are refused before anything is written.
struct input_case {
    const char *name;
    const char *vorta; // nullptr: no file
};

void PrintTo(const input_case &c, std::ostream *os)
{
    *os << c.name;
}

class XgraftInput : public XgraftRun, public ::testing::WithParamInterface<input_case> {};

TEST_P(XgraftInput, RefusedWithoutOutputOrCommand)
{
    if (GetParam().vorta)
        xt_write_file(dir + "/vorta", GetParam().vorta);
    EXPECT_NE(run(XT_XGRAFT_GOOD).status, 0);
    EXPECT_FALSE(exists("Xvorta"));
    EXPECT_FALSE(exists("chmod-ran"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, XgraftInput,
                         ::testing::Values(input_case{"missing", nullptr},
                                           input_case{"one_byte_short", "0123456789abcdefghijklmnopqrstu"},
                                           input_case{"one_byte_long", "0123456789abcdefghijklmnopqrstuvw"},
                                           input_case{"other_build_same_length", "0123456789abcdefghijklmnopqrstuV"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Arguments are ignored: beside a vorta that it accepts, xgraft writes Xvorta over an old one
// and runs the command, as without them.
struct args_case {
    const char *name;
    std::vector<std::string> args;
};

void PrintTo(const args_case &c, std::ostream *os)
{
    *os << c.name;
}

class XgraftArgs : public XgraftRun, public ::testing::WithParamInterface<args_case> {};

TEST_P(XgraftArgs, IgnoredXvortaWrittenAsWithoutThem)
{
    xt_write_file(dir + "/vorta", xt_fixture_input);
    xt_write_file(dir + "/Xvorta", "an old Xvorta");
    std::vector<std::string> argv{XT_XGRAFT_GOOD};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    xt_result r = xt_run(argv, dir, "", "", bin);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(xt_read_file(dir + "/Xvorta"), "HEAD456789abTAIL");
    EXPECT_EQ(xt_read_file(dir + "/chmod-ran"), "a+x Xvorta\n");
    EXPECT_FALSE(exists("foo"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, XgraftArgs,
                         ::testing::Values(args_case{"a_word", {"foo"}},
                                           args_case{"the_input", {"vorta"}},
                                           args_case{"the_output", {"Xvorta"}},
                                           args_case{"an_option", {"--help"}},
                                           args_case{"an_empty_one", {""}},
                                           args_case{"two", {"vorta", "Xvorta"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(XgraftRun, OutputThatCannotBeCreatedFails)
{
    xt_write_file(dir + "/vorta", xt_fixture_input);
    ASSERT_EQ(mkdir((dir + "/Xvorta").c_str(), 0755), 0);
    EXPECT_NE(run(XT_XGRAFT_GOOD).status, 0);
    EXPECT_FALSE(exists("chmod-ran"));
}

// Standard error too, through the shell; file_blocks, when given, limits the size of the files
// that xgraft writes to that many of the shell's blocks (512 bytes), which stands in for a full
// disk (SIGXFSZ, which would end it instead, is ignored). The limit holds for the file that
// takes what xgraft prints, too.
xt_result run_with_errors(const std::string &dir, const std::string &bin,
                          const char *program = XT_XGRAFT_GOOD, const char *file_blocks = nullptr)
{
    std::string limit = file_blocks ? std::string("ulimit -f ") + file_blocks + "; trap '' XFSZ; " : "";
    return xt_run({"/bin/sh", "-c", limit + "exec " + program + " 2>&1"}, dir, "", "", bin);
}

// A symbolic link named Xvorta is refused as an output that cannot be created, and neither the
// link nor its target changes.
TEST_F(XgraftRun, RefusesToWriteThroughALink)
{
    std::string elsewhere = xt_tempdir();
    std::string target = elsewhere + "/precious";
    xt_write_file(target, "keep me", 0600);
    xt_write_file(dir + "/vorta", xt_fixture_input);
    ASSERT_EQ(symlink(target.c_str(), (dir + "/Xvorta").c_str()), 0);
    xt_result r = run_with_errors(dir, bin);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "xgraft: cannot create Xvorta: a symbolic link, never written through\n");
    EXPECT_EQ(xt_read_file(target), "keep me");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(lstat((dir + "/Xvorta").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(exists("chmod-ran"));

    xt_rmdir(elsewhere);
}

// An old Xvorta that shares its file with another name is replaced, not overwritten in place.
TEST_F(XgraftRun, ReplacesAHardLinkedOutputWithoutChangingTheOtherName)
{
    xt_write_file(dir + "/vorta", xt_fixture_input);
    xt_write_file(dir + "/other", "other name");
    ASSERT_EQ(link((dir + "/other").c_str(), (dir + "/Xvorta").c_str()), 0);
    EXPECT_EQ(run(XT_XGRAFT_GOOD).status, 0);
    EXPECT_EQ(xt_read_file(dir + "/Xvorta"), "HEAD456789abTAIL");
    EXPECT_EQ(xt_read_file(dir + "/other"), "other name");
}

// A FIFO named vorta is refused at once, as an input that cannot be opened; nothing is
// written.
TEST_F(XgraftRun, RefusesAFifoAtOnce)
{
    ASSERT_EQ(mkfifo((dir + "/vorta").c_str(), 0644), 0);
    auto start = std::chrono::steady_clock::now();
    xt_result r = run_with_errors(dir, bin);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "xgraft: cannot open vorta: not a regular file\n");
    EXPECT_LT(seconds, 5.0);
    EXPECT_FALSE(exists("Xvorta"));
    EXPECT_FALSE(exists("chmod-ran"));
}

// Each failure on a file names the file and the reason, in all that xgraft prints; nothing is
// left of Xvorta and the command does not run.
struct report_case {
    const char *name;
    void (*prepare)(const std::string &dir);
    const char *line;
};

void PrintTo(const report_case &c, std::ostream *os)
{
    *os << c.name;
}

class XgraftReport : public XgraftRun, public ::testing::WithParamInterface<report_case> {};

TEST_P(XgraftReport, NamesTheFileAndTheReason)
{
    GetParam().prepare(dir);
    xt_result r = run_with_errors(dir, bin);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, GetParam().line);
    struct stat st;
    if (lstat((dir + "/Xvorta").c_str(), &st) == 0) {
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << "only the fixture's folder may bear the name";
    }
    EXPECT_FALSE(exists("chmod-ran"));
}

void prepare_nothing(const std::string &) {}
void prepare_input_folder(const std::string &dir) { mkdir((dir + "/vorta").c_str(), 0755); }
void prepare_output_folder(const std::string &dir)
{
    xt_write_file(dir + "/vorta", xt_fixture_input);
    mkdir((dir + "/Xvorta").c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, XgraftReport,
    ::testing::Values(
        report_case{"missing_input", prepare_nothing, "xgraft: cannot open vorta: No such file or directory\n"},
        report_case{"input_folder", prepare_input_folder, "xgraft: cannot open vorta: Is a directory\n"},
        report_case{"output_folder", prepare_output_folder, "xgraft: cannot create Xvorta: Is a directory\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(XgraftRun, FailedWalkLeavesNoPartialOutput)
{
    xt_write_file(dir + "/vorta", xt_fixture_input);
    EXPECT_NE(run(XT_XGRAFT_BAD).status, 0);
    EXPECT_FALSE(exists("Xvorta"));
    EXPECT_FALSE(exists("chmod-ran"));
}

// xgraft stopped by a signal once its nth write to Xvorta has returned (the preloaded
// signal_after sends it); the exit status, 128 and the signal when it ended by it.
xt_result run_stopped(const std::string &dir, const std::string &bin, const char *program, int writes, int sig)
{
    return xt_run({"/usr/bin/env", std::string("LD_PRELOAD=") + XT_SIGNAL_AFTER, "ASAN_OPTIONS=verify_asan_link_order=0",
                   "VORTA_SIGNAL_AFTER=write " + std::to_string(writes) + " " + std::to_string(sig), program},
                  dir, "", "", bin);
}

// A stop while Xvorta is written, or once it is written and before it is closed, leaves no
// Xvorta, and the status is the signal's. The fixture's table has three records.
TEST_F(XgraftRun, AStopWhileWritingLeavesNoXvorta)
{
    const struct {
        int writes, sig;
    } stops[] = {{1, SIGTERM}, {1, SIGHUP}, {2, SIGINT}, {2, SIGQUIT}, {3, SIGTERM}};
    xt_write_file(dir + "/vorta", xt_fixture_input);
    for (const auto &stop : stops) {
        SCOPED_TRACE(std::string(strsignal(stop.sig)) + " after write " + std::to_string(stop.writes));
        xt_write_file(dir + "/Xvorta", "an old Xvorta");
        xt_result r = run_stopped(dir, bin, XT_XGRAFT_GOOD, stop.writes, stop.sig);
        EXPECT_EQ(r.status, 128 + stop.sig) << r.err;
        EXPECT_FALSE(exists("Xvorta"));
        EXPECT_FALSE(exists("chmod-ran"));
    }
}

// The real table against the vorta that the build linked; a sanitizer build's vorta may be
// more than xgraft reads.
class XgraftBuild : public XgraftRun {
protected:
    void SetUp() override
    {
        XgraftRun::SetUp();
        struct stat st;
        if (XT_SANITIZED && stat(XT_VORTA, &st) == 0 && st.st_size > 4000000)
            GTEST_SKIP() << "sanitizer build of vorta is over 4,000,000 bytes";
    }
};

TEST_F(XgraftBuild, RebuildsXvortaByteForByte)
{
    std::string vorta = xt_read_file(XT_VORTA);
    xt_write_file(dir + "/vorta", vorta);
    EXPECT_EQ(run(XT_XGRAFT).status, 0);
    EXPECT_TRUE(xt_read_file(dir + "/Xvorta") == xt_read_file(XT_XVORTA));
    EXPECT_EQ(access((dir + "/Xvorta").c_str(), X_OK), 0);
}

// The real xgraft, stopped after its first 1,024 bytes.
TEST_F(XgraftBuild, AStopAfterTheFirstRecordLeavesNoXvorta)
{
    xt_write_file(dir + "/vorta", xt_read_file(XT_VORTA));
    EXPECT_EQ(run_stopped(dir, bin, XT_XGRAFT, 1, SIGTERM).status, 128 + SIGTERM);
    EXPECT_FALSE(exists("Xvorta"));
}

TEST_F(XgraftBuild, RefusesVortaOneByteShort)
{
    std::string vorta = xt_read_file(XT_VORTA);
    vorta.pop_back();
    xt_write_file(dir + "/vorta", vorta);
    EXPECT_NE(run(XT_XGRAFT).status, 0);
    EXPECT_FALSE(exists("Xvorta"));
    EXPECT_FALSE(exists("chmod-ran"));
}

// A full disk, with the first record of 1,024 bytes written whole (two blocks) or cut short
// (one block), which gives no reason of itself: the line names the file and the reason, and
// nothing is left of Xvorta.
TEST_F(XgraftBuild, AFullDiskNamesTheFileAndTheReason)
{
    xt_write_file(dir + "/vorta", xt_read_file(XT_VORTA));
    for (const char *blocks : {"2", "1"}) {
        SCOPED_TRACE(std::string("blocks: ") + blocks);
        xt_result r = run_with_errors(dir, bin, XT_XGRAFT, blocks);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "xgraft: cannot write Xvorta: File too large\n");
        EXPECT_FALSE(exists("Xvorta"));
        EXPECT_FALSE(exists("chmod-ran"));
    }
}

TEST(VortaSize, FitsTheBufferOfXgraft)
{
    if (XT_SANITIZED)
        GTEST_SKIP() << "sanitizer builds are not shipped";
    struct stat st;
    ASSERT_EQ(stat(XT_VORTA, &st), 0);
    EXPECT_LT(st.st_size, 4000000);
}

} // namespace
