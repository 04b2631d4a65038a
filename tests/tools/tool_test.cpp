// showshot and contactsheet run as programs into folders that do not exist yet; their PNG
// files are read back and compared with the show run here and with the decoded pictures.
// showsheet, showlook and make_seeds are run where they cannot write, as are the other two,
// modrender, assetgen, sagmake, modgen and the fuzz script, and all of them on a full disk;
// make_seeds and contactsheet are stopped among their renames.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "picture/iff.h"
#include "picture/pal.h"
#include "tests/tools/temp_root.h"
#include "tools/showharness/show_harness.h"

namespace fs = std::filesystem;

namespace {

struct tool_run {
    pid_t pid = -1;
    fs::path out, err;
};

struct tool_result {
    int status;
    std::string out, err;
    double cpu_s;  // user and system time: the show alone takes seconds of it
};

// Starts a program with its standard output and error sent to files in `logs`. A limit on the
// size of the files it writes stands in for a full disk: a write past it fails with EFBIG
// (SIGXFSZ, which would end the program instead, is ignored).
tool_run tool_start(const std::vector<std::string> &args, const fs::path &logs,
                    rlim_t file_limit = RLIM_INFINITY)
{
    tool_run t{-1, logs / "stdout.txt", logs / "stderr.txt"};
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    t.pid = fork();
    if (t.pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(t.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(t.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        rlimit limit{file_limit, file_limit};
        if (file_limit != RLIM_INFINITY &&
            (setrlimit(RLIMIT_FSIZE, &limit) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    EXPECT_GT(t.pid, 0) << args[0];
    return t;
}

std::string read_text(const fs::path &p)
{
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A tool that has not ended after max_wait_s seconds (0: no limit), as one waiting for a FIFO
// that nobody writes, is ended and gets status -1.
tool_result tool_finish(const tool_run &t, double max_wait_s = 0)
{
    int st = 0;
    rusage ru{};
    bool ended = false;
    if (max_wait_s > 0) {
        const timespec pause{0, 10000000};
        for (int i = 0; !ended && i < max_wait_s * 100; i++)
            if (!(ended = wait4(t.pid, &st, WNOHANG, &ru) == t.pid))
                nanosleep(&pause, nullptr);
        if (!ended)
            kill(t.pid, SIGKILL);
    }
    if (!ended)
        wait4(t.pid, &st, 0, &ru);
    double cpu = (double)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                 (double)(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return tool_result{WIFEXITED(st) ? WEXITSTATUS(st) : -1, read_text(t.out), read_text(t.err), cpu};
}

struct image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0x00RRGGBB
};

// An empty image when the file is missing or no PNG.
image read_png(const fs::path &p)
{
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, p.c_str()))
        return {};
    pi.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, rgb.data(), 0, nullptr))
        return {};
    image img{(int)pi.width, (int)pi.height, std::vector<uint32_t>((size_t)pi.width * pi.height)};
    for (size_t i = 0; i < img.px.size(); i++)
        img.px[i] = (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return img;
}

// A built-in picture through its own palette, as the show and the contact sheet convert it.
image decoded_picture(const asset_ref &pic)
{
    EXPECT_NE(iff_decode(pic, nullptr, nullptr), 0) << iff_message;
    uint64_t n = iff_body_size();
    std::vector<uint8_t> idx(n + 4), palette(768);
    EXPECT_NE(iff_decode(pic, idx.data(), palette.data()), 0) << iff_message;
    image img{iff_width, iff_height, std::vector<uint32_t>(n + 4)};
    pal_convert(idx.data(), palette.data(), img.px.data(), (uint32_t)((n + 3) / 4 * 4));
    img.px.resize(n);
    for (uint32_t &p : img.px)
        p &= 0xffffff;
    return img;
}

uint64_t pixels_hash(const uint32_t *px, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; i++)
        h = (h ^ (px[i] & 0xffffff)) * 1099511628211ull;
    return h;
}

struct drawn_frame {
    uint32_t tick;
    uint64_t hash;
};

// Ticks asked of showshot: the standing credits (no frame is drawn from tick 4609 to 4864),
// the still picture, a tick with a frame of its own that differs from the one before, the
// show's last tick, after which no frame follows, and the tick after it.
constexpr uint32_t shot_credits[] = {4609, 4700, 4864};
constexpr uint32_t shot_still = 12600;
constexpr uint32_t shot_drawn = 6001;
constexpr uint32_t shot_last = 13049;
constexpr uint32_t shot_after_end = shot_last + 1;

}

TEST(ShowShot, WritesTheFrameOnScreenAtEveryTickAskedIntoANewFolder)
{
    temp_root root;
    fs::path dir = root.path / "shots" / "new";
    std::vector<uint32_t> inside(std::begin(shot_credits), std::end(shot_credits));
    inside.push_back(shot_still);
    inside.push_back(shot_drawn);
    inside.push_back(shot_last);
    std::vector<std::string> args{VORTA_SHOWSHOT, dir.string()};
    for (uint32_t t : inside)
        args.push_back(std::to_string(t));
    args.push_back(std::to_string(shot_after_end));
    tool_run run = tool_start(args, root.path);

    // The same show here, while the tool runs: every frame's tick and picture.
    std::vector<drawn_frame> drawn;
    show_result r = show_run([&](const show_frame &f) {
        drawn.push_back(drawn_frame{f.tick, pixels_hash(f.pixels, 320 * 240)});
    });
    tool_result shot = tool_finish(run);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.ticks, shot_last) << "the show's length has changed";

    EXPECT_EQ(shot.status, 1) << "a tick outside the show was asked for\n" << shot.err;
    EXPECT_NE(shot.err.find("tick " + std::to_string(shot_after_end) + " lies outside the show"),
              std::string::npos) << shot.err;
    EXPECT_FALSE(fs::exists(dir / ("frame_" + std::to_string(shot_after_end) + ".png")));

    std::map<uint32_t, uint64_t> on_screen;  // asked tick -> hash of the last frame at or before it
    for (uint32_t t : inside) {
        SCOPED_TRACE("tick " + std::to_string(t));
        const drawn_frame *last = nullptr;
        for (const drawn_frame &d : drawn)
            if (d.tick <= t)
                last = &d;
        ASSERT_NE(last, nullptr);
        if (t == shot_drawn) {
            ASSERT_EQ(last->tick, t) << "the show no longer draws a frame at this tick";
            ASSERT_NE(last->hash, (last - 1)->hash) << "the frame at this tick equals the one before it";
        } else if (t != shot_last) {
            ASSERT_LT(last->tick, t) << "the show now draws a frame at this tick";
        }
        on_screen[t] = last->hash;

        std::string name = "frame_" + std::to_string(t) + ".png";
        image img = read_png(dir / name);
        ASSERT_EQ(img.w, 320);
        ASSERT_EQ(img.h, 240);
        EXPECT_EQ(pixels_hash(img.px.data(), img.px.size()), last->hash);
        EXPECT_NE(shot.out.find(name + ": the frame shown at tick " + std::to_string(last->tick) + "\n"),
                  std::string::npos) << shot.out;
    }
    EXPECT_EQ(on_screen[shot_credits[0]], on_screen[shot_credits[2]]) << "the credits stand";
    image still = read_png(dir / ("frame_" + std::to_string(shot_still) + ".png"));
    image final_pic = decoded_picture(pic_final);
    EXPECT_TRUE(still.px == final_pic.px) << "the still picture is the closing picture";
}

// A run stopped from the frame callback, once the music plays, leaves no timer armed: its next
// expiry would end a tool that still has files to write or remove. The stopped show is not run
// again, so the run is made in a child process of its own.
TEST(ShowHarness, AStoppedRunLeavesNoTimerArmed)
{
    pid_t pid = fork();
    if (pid == 0) {
        show_result r = show_run([](const show_frame &f) {
            if (f.tick >= 100)
                show_stop();
        });
        if (!r.stopped)
            _exit(2);
        itimerval timer{};
        getitimer(ITIMER_REAL, &timer);
        if (timer.it_value.tv_sec != 0 || timer.it_value.tv_usec != 0)
            _exit(3);
        timespec wait{0, 100000000};  // many periods of the tick timer
        nanosleep(&wait, nullptr);
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_FALSE(WIFSIGNALED(st)) << "ended by signal " << WTERMSIG(st);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << "2: the run was not stopped; 3: the timer is still armed";
}

const char *const kShowsheetUsage = "\nusage: showsheet OUT.png [FRAMES_PER_PART]\n";
const char *const kSagmakeUsage = "\nusage: sagmake OLD NEW OUT.cpp [LIMIT]\n";
const char *const kFuzzUsage = "usage: fuzz/iff/run.sh SECONDS [merge]\n";

struct failing_call {
    const char *tool;
    const char *dir;                 // below the test's folder; null: none given
    std::vector<std::string> more;   // the arguments after it; "@/" starts a path in the folder
    int status;
    const char *message;             // how standard error begins
    const char *reason = nullptr;    // what standard error also says, when given
    bool as_user = false;            // only when not root: root writes where permissions forbid
};

// Where the tools meet what they cannot write through: a plain file, a folder with folders
// where a frame, a picture and showlook's last strip would go and a plain file where a corpus
// folder would go, a read-only folder, a folder that cannot be read, a folder whose frame,
// picture, sound and second strip names lead to /dev/full, a full disk, with a frame list of
// an earlier run, and one where only the second picture does. Beside them a folder of assets
// from an earlier run, seeds of an earlier run of which one is a link to the plain file and the
// last leads to /dev/full, a font folder with the first picture's fonts only, the same with a
// FIFO for the next font, and a folder of
// frames and pictures from an earlier run where the second frame and picture lead to /dev/full.
// A FIFO that nobody writes. A build folder of one picture, and a clang++ that fails, for the fuzz
// script; the folder is "dir", whose entries are counted after every run.
const char *const dir_entries[] = {"frame_200.png", "pic_opening.png", "strip_N.png", "t3ds", "assets_gen"};

void failing_fixture(const fs::path &root)
{
    std::ofstream(root / "file") << "a plain file";
    fs::create_directories(root / "dir" / dir_entries[0]);
    fs::create_directory(root / "dir" / dir_entries[1]);
    fs::create_directory(root / "dir" / dir_entries[2]);
    std::ofstream(root / "dir" / dir_entries[3]) << "a plain file";
    fs::create_directory(root / "dir" / dir_entries[4]);
    std::ofstream(root / "dir" / dir_entries[4] / "pic_opening.bin") << "a picture";
    mkfifo((root / "fifo").c_str(), 0644);
    fs::create_directory(root / "bin");
    std::ofstream(root / "bin" / "clang++") << "#!/bin/sh\necho 'clang++: a stand-in that fails' >&2\nexit 1\n";
    fs::permissions(root / "bin" / "clang++", fs::perms::owner_all);
    fs::create_directory(root / "locked");
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directory(root / "sealed");
    fs::permissions(root / "sealed", fs::perms::none);
    fs::create_directory(root / "full");
    fs::create_symlink("/dev/full", root / "full" / "frame_200.png");
    fs::create_symlink("/dev/full", root / "full" / "pic_opening.png");
    fs::create_symlink("/dev/full", root / "full" / "out.wav");
    fs::create_symlink("/dev/full", root / "full" / "strip_G.png");
    std::ofstream(root / "full" / "frames.txt") << "0 - 0123456789abcdef\n";
    fs::create_directory(root / "late");
    fs::create_symlink("/dev/full", root / "late" / "pic_title.png");
    fs::create_directory(root / "assets");
    std::ofstream(root / "assets" / "pic_opening.bin") << "an old picture";
    fs::create_directories(root / "seeds" / "t3ds");
    fs::create_directory(root / "seeds" / "mesh_multi");
    std::ofstream(root / "seeds" / "t3ds" / "meshes.3ds") << "an old seed";
    fs::create_symlink("../../file", root / "seeds" / "t3ds" / "objects.3ds");
    fs::create_symlink("/dev/full", root / "seeds" / "mesh_multi" / "path.3ds");
    fs::create_directory(root / "older");
    for (const char *name : {"frame_1.png", "frame_100.png", "pic_opening.png"})
        std::ofstream(root / "older" / name) << "an older " << name;
    fs::create_symlink("/dev/full", root / "older" / "frame_200.png");
    fs::create_symlink("/dev/full", root / "older" / "pic_title.png");
    for (const char *fonts : {"fonts", "fifo_fonts"}) {
        fs::create_directory(root / fonts);
        for (const char *font : {"DejaVuSerif.ttf", "DejaVuSans-BoldOblique.ttf"})
            fs::create_symlink(fs::path(VORTA_FONT_DIR) / font, root / fonts / font);
    }
    mkfifo((root / "fifo_fonts" / "DejaVuSans-Bold.ttf").c_str(), 0644);
}

// Lets the test's folder be removed and read again.
void failing_fixture_unlock(const fs::path &root)
{
    fs::permissions(root / "locked", fs::perms::owner_all);
    fs::permissions(root / "sealed", fs::perms::owner_all);
}

// "@/" in text stands for the test's folder.
std::string in_root(std::string text, const fs::path &root)
{
    for (size_t at = 0; (at = text.find("@/", at)) != std::string::npos; at += root.string().size())
        text.replace(at, 1, root.string());
    return text;
}

// Each fails before the tool runs the show or writes anything: no folder "out" is made, and
// the tool takes a fraction of the CPU time that the show alone takes.
TEST(ToolErrors, AreNamedOnStandardErrorWithTheirStatus)
{
    const failing_call calls[] = {
        {VORTA_SHOWSHOT, "file/sub", {"100"}, 1, "showshot: cannot make "},
        {VORTA_SHOWSHOT, "out", {}, 2, "usage: showshot OUTDIR TICK..."},
        {VORTA_SHOWSHOT, "out", {"100", "12x"}, 2, "showshot: \"12x\" is not a tick", "usage: showshot OUTDIR TICK..."},
        {VORTA_SHOWSHOT, "out", {"-1"}, 2, "showshot: \"-1\" is not a tick", "usage: showshot OUTDIR TICK..."},
        {VORTA_SHOWSHOT, "out", {"4294967296"}, 2, "showshot: \"4294967296\" is not a tick", "usage: showshot OUTDIR TICK..."},
        {VORTA_SHOWSHOT, "dir", {"100", "200"}, 1, "showshot: cannot write ", "frame_200.png: Is a directory"},
        {VORTA_SHOWSHOT, "locked", {"100"}, 1, "showshot: cannot write ", "Permission denied", true},
        {VORTA_CONTACTSHEET, "file/sub", {}, 1, "contactsheet: cannot make "},
        {VORTA_CONTACTSHEET, nullptr, {}, 2, "usage: contactsheet OUTDIR"},
        {VORTA_CONTACTSHEET, "dir", {}, 1, "contactsheet: cannot write ", "dir/pic_opening.png: Is a directory"},
        {VORTA_SHOWSHEET, "file/sheet.png", {}, 1, "showsheet: cannot write ", "Not a directory"},
        {VORTA_SHOWSHEET, "missing/sheet.png", {}, 1, "showsheet: cannot write ", "No such file or directory"},
        {VORTA_SHOWSHEET, "dir", {}, 1, "showsheet: cannot write ", "Is a directory"},
        {VORTA_SHOWSHEET, "locked/sheet.png", {}, 1, "showsheet: cannot write ", "Permission denied", true},
        {VORTA_SHOWSHEET, nullptr, {}, 2, "usage: showsheet OUT.png"},
        {VORTA_SHOWSHEET, "out.png", {"17"}, 2, "showsheet: 1 to 16 frames a part", kShowsheetUsage},
        {VORTA_SHOWSHEET, "out.png", {"0"}, 2, "showsheet: 1 to 16 frames a part", kShowsheetUsage},
        {VORTA_SHOWSHEET, "out.png", {"abc"}, 2, "showsheet: 1 to 16 frames a part", kShowsheetUsage},
        {VORTA_SHOWSHEET, "out.png", {"4x"}, 2, "showsheet: 1 to 16 frames a part", kShowsheetUsage},
        {VORTA_SHOWLOOK, "dir", {}, 1, "showlook: cannot write ", "dir/strip_N.png: Is a directory"},
        {VORTA_MAKE_SEEDS, "file", {}, 1, "make_seeds: cannot make ", "file/t3ds: Not a directory"},
        {VORTA_MAKE_SEEDS, "dir", {}, 1, "make_seeds: cannot make ", "dir/t3ds: "},
        {VORTA_MAKE_SEEDS, "locked", {}, 1, "make_seeds: cannot make ", "locked/t3ds: Permission denied", true},
        {VORTA_MAKE_SEEDS, nullptr, {}, 2, "usage: make_seeds DIR"},
        {VORTA_MODRENDER, "missing.mod", {"@/out.wav"}, 1, "modrender: cannot read ", "missing.mod: No such file or directory"},
        {VORTA_MODRENDER, "dir", {"@/out.wav"}, 1, "modrender: cannot read ", "dir: Is a directory"},
        {VORTA_ASSETGEN, "file/sub", {VORTA_FONT_DIR}, 1, "assetgen: cannot make ", "file/sub: Not a directory"},
        {VORTA_ASSETGEN, "locked/sub", {VORTA_FONT_DIR}, 1, "assetgen: cannot make ", "locked/sub: Permission denied", true},
        {VORTA_ASSETGEN, "out", {"@/missing"}, 1, "assetgen: cannot load the fonts from ", "missing: No such file or directory"},
        {VORTA_ASSETGEN, "out", {"@/file"}, 1, "assetgen: cannot load the fonts from ", "file: Not a directory"},
        {VORTA_ASSETGEN, "out", {"@/sealed"}, 1, "assetgen: cannot load the fonts from ", "sealed: Permission denied", true},
        {VORTA_SAGMAKE, "missing", {"@/file", "@/out.cpp"}, 1, "sagmake: cannot read ", "missing: No such file or directory"},
        {VORTA_SAGMAKE, "file", {"@/dir", "@/out.cpp"}, 1, "sagmake: cannot read ", "dir: Is a directory"},
        // A FIFO that nobody writes is refused at once rather than waited on.
        {VORTA_MODRENDER, "fifo", {"@/out.wav"}, 1, "modrender: cannot read ", "fifo: not a regular file"},
        {VORTA_SAGMAKE, "fifo", {"@/file", "@/out.cpp"}, 1, "sagmake: cannot read ", "fifo: not a regular file"},
        {VORTA_SAGMAKE, "file", {"@/fifo", "@/out.cpp"}, 1, "sagmake: cannot read ", "fifo: not a regular file"},
        {VORTA_SAGMAKE, "file", {"@/file", "@/out.cpp", "abc"}, 2, "sagmake: \"abc\" is not a LIMIT", kSagmakeUsage},
        {VORTA_SAGMAKE, "file", {"@/file", "@/out.cpp", "12x"}, 2, "sagmake: \"12x\" is not a LIMIT", kSagmakeUsage},
        {VORTA_MODGEN, nullptr, {}, 2, "usage: modgen OUTFILE"},
        {VORTA_FUZZ_IFF_RUN, nullptr, {}, 2, kFuzzUsage},
        {VORTA_FUZZ_IFF_RUN, nullptr, {"abc"}, 2, kFuzzUsage},
        {VORTA_FUZZ_IFF_RUN, nullptr, {"0"}, 2, kFuzzUsage},
        {VORTA_FUZZ_IFF_RUN, nullptr, {"10", "more"}, 2, kFuzzUsage},
        // Numbers the shell's arithmetic would wrap (2^64 + 1 to 1) or libFuzzer cannot take.
        {VORTA_FUZZ_IFF_RUN, nullptr, {"18446744073709551617"}, 2, kFuzzUsage},
        {VORTA_FUZZ_IFF_RUN, nullptr, {"2147483648"}, 2, kFuzzUsage},
        {VORTA_FUZZ_IFF_RUN, nullptr, {"1e3"}, 2, kFuzzUsage},
        {VORTA_FUZZ_IFF_RUN, nullptr, {" 1"}, 2, kFuzzUsage},
        {VORTA_FUZZ_IFF_RUN, nullptr, {"-1"}, 2, kFuzzUsage},
        {VORTA_SHOWCOST, nullptr, {"x"}, 2, "usage: showcost"},
        // Without a build it says so and makes no folder; when clang++ fails, the folder that
        // it made goes again.
        {"/usr/bin/env", nullptr, {"VORTA_BUILD_DIR=@/out", VORTA_FUZZ_IFF_RUN, "10"}, 1,
         "fuzz/iff/run.sh: no pictures in ", "/out/assets_gen: build first"},
        {"/usr/bin/env", nullptr, {"PATH=@/bin:/usr/bin:/bin", "VORTA_BUILD_DIR=@/dir", VORTA_FUZZ_IFF_RUN, "10"}, 1,
         "clang++: a stand-in that fails"},
    };
    for (const failing_call &c : calls) {
        if (c.as_user && geteuid() == 0)
            continue;
        temp_root root;
        failing_fixture(root.path);
        std::vector<std::string> args{c.tool};
        if (c.dir)
            args.push_back((root.path / c.dir).string());
        for (const std::string &a : c.more)
            args.push_back(in_root(a, root.path));
        SCOPED_TRACE(std::string(c.tool) + " " + (c.dir ? c.dir : "") + " " + testing::PrintToString(c.more));
        tool_result res = tool_finish(tool_start(args, root.path), 60);
        EXPECT_EQ(res.status, c.status) << res.err;
        EXPECT_EQ(res.err.rfind(c.message, 0), 0u) << res.err;
        if (c.reason) {
            EXPECT_NE(res.err.find(c.reason), std::string::npos) << res.err;
        }
        EXPECT_FALSE(fs::exists(root.path / "out"));
        EXPECT_FALSE(fs::exists(root.path / "out.png"));
        EXPECT_FALSE(fs::exists(root.path / "out.wav"));
        EXPECT_FALSE(fs::exists(root.path / "out.cpp"));
        size_t in_dir = (size_t)std::distance(fs::directory_iterator(root.path / "dir"), {});
        EXPECT_EQ(in_dir, std::size(dir_entries)) << "a file was left in a folder of the fixture";
        EXPECT_LT(res.cpu_s, 1.0) << "the show ran before the failure was found";
        failing_fixture_unlock(root.path);
    }
}

// Every file and folder below a folder, with a link's target and a file's contents (as a
// hash): a file or folder of the run that is left, a file of the fixture that was written
// over, or a link of the fixture that was removed or written over, shows up here.
std::map<std::string, std::string> files_below(const fs::path &root)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(root)) {
        std::string &entry = files[e.path().lexically_relative(root).string()];
        if (e.is_symlink())
            entry = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            entry = "folder";
        else if (!e.is_regular_file())
            entry = "not a regular file";  // the FIFO, which nobody writes
        else
            entry = "file " + std::to_string(std::hash<std::string>{}(read_text(e.path())));
    }
    return files;
}

struct write_failure {
    std::vector<std::string> args;  // "@/" starts a path in the test's folder
    rlim_t file_limit;              // the largest file the tool may write: a full disk
    const char *line;               // all that standard error says, "@/" again
};

// Runs the tool in the fixture: it fails with exactly that line, and leaves every folder of the
// fixture as it found it.
void expect_failed_run(const write_failure &f)
{
    SCOPED_TRACE(testing::PrintToString(f.args));
    temp_root root, logs;
    failing_fixture(root.path);
    fs::permissions(root.path / "sealed", fs::perms::owner_all);  // read below; no row writes there
    std::map<std::string, std::string> before = files_below(root.path);
    std::vector<std::string> args;
    for (const std::string &a : f.args)
        args.push_back(in_root(a, root.path));
    tool_result res = tool_finish(tool_start(args, logs.path, f.file_limit));
    EXPECT_EQ(res.status, 1);
    EXPECT_EQ(res.err, in_root(f.line, root.path));
    EXPECT_EQ(res.out, "");
    EXPECT_EQ(files_below(root.path), before);
    failing_fixture_unlock(root.path);
}

// The size of the first picture that assetgen writes. The second is larger, so a file limit
// of this size fails the run at the second, after the first was written whole.
rlim_t first_asset_size()
{
    rlim_t opening = fs::file_size(VORTA_ASSET_DIR "/pic_opening.bin");
    EXPECT_GT(fs::file_size(VORTA_ASSET_DIR "/pic_title.bin"), opening) << "the rows below need another limit";
    return opening;
}

// A write that fails once the tool is under way, on a full disk (/dev/full behind a name of the
// fixture, or a limit on the size of a file): the tool stops there with one line that names
// the file and the reason, and nothing of its run is left, no file whole or cut short and no
// folder that it made; a file that was there before keeps what it held.
TEST(ToolErrors, AFailedWriteStopsTheToolWithItsReasonAndLeavesNoFileOfTheRun)
{
    const rlim_t first_asset = first_asset_size();
    const write_failure failures[] = {
        {{VORTA_SHOWSHOT, "@/full", "100", "200", "300"}, RLIM_INFINITY,
         "showshot: cannot write @/full/frame_200.png: No space left on device\n"},
        // The frame at tick 1 is a few hundred bytes, the one at tick 100 many thousands.
        {{VORTA_SHOWSHOT, "@/new/shots", "1", "100", "300"}, 4096,
         "showshot: cannot write @/new/shots/frame_100.png: File too large\n"},
        {{VORTA_MODRENDER, "-s", "1", VORTA_MUSIC_MODULE, "@/out.wav"}, 65536,
         "modrender: cannot write @/out.wav: File too large\n"},
        {{VORTA_MODRENDER, "-s", "1", VORTA_MUSIC_MODULE, "@/full/out.wav"}, RLIM_INFINITY,
         "modrender: cannot write @/full/out.wav: No space left on device\n"},
        {{VORTA_MODRENDER, "-s", "1", VORTA_MUSIC_MODULE, "@/missing/out.wav"}, RLIM_INFINITY,
         "modrender: cannot write @/missing/out.wav: No such file or directory\n"},
        {{VORTA_CONTACTSHEET, "@/full"}, RLIM_INFINITY,
         "contactsheet: cannot write @/full/pic_opening.png: No space left on device\n"},
        {{VORTA_CONTACTSHEET, "@/late"}, RLIM_INFINITY,
         "contactsheet: cannot write @/late/pic_title.png: No space left on device\n"},
        {{VORTA_CONTACTSHEET, "@/new/sheet"}, 4096,
         "contactsheet: cannot write @/new/sheet/pic_opening.png: File too large\n"},
        {{VORTA_ASSETGEN, "@/new/assets", VORTA_FONT_DIR}, 4096,
         "assetgen: cannot write @/new/assets/pic_opening.bin: File too large\n"},
        {{VORTA_ASSETGEN, "@/new/assets", VORTA_FONT_DIR}, first_asset,
         "assetgen: cannot write @/new/assets/pic_title.bin: File too large\n"},
        {{VORTA_ASSETGEN, "@/assets", VORTA_FONT_DIR}, first_asset,
         "assetgen: cannot write @/assets/pic_title.bin: File too large\n"},
        {{VORTA_SAGMAKE, "@/file", "@/file", "@/out.cpp"}, 100,
         "sagmake: cannot write @/out.cpp: File too large\n"},
        {{VORTA_MODGEN, "@/m.mod"}, 4096, "modgen: cannot write @/m.mod: File too large\n"},
        {{VORTA_MODGEN, "@/full/out.wav"}, RLIM_INFINITY,
         "modgen: cannot write @/full/out.wav: No space left on device\n"},
        // A file that was there keeps what it held.
        {{VORTA_MODRENDER, "-s", "1", VORTA_MUSIC_MODULE, "@/file"}, 65536,
         "modrender: cannot write @/file: File too large\n"},
        {{VORTA_SHOWSHEET, "@/file"}, 4096, "showsheet: cannot write @/file: File too large\n"},
        {{VORTA_MODGEN, "@/file"}, 4096, "modgen: cannot write @/file: File too large\n"},
        {{VORTA_SHOWSHOT, "@/older", "100", "200", "300"}, RLIM_INFINITY,
         "showshot: cannot write @/older/frame_200.png: No space left on device\n"},
        {{VORTA_SHOWSHOT, "@/older", "1", "100", "300"}, 4096,
         "showshot: cannot write @/older/frame_100.png: File too large\n"},
        {{VORTA_CONTACTSHEET, "@/older"}, RLIM_INFINITY,
         "contactsheet: cannot write @/older/pic_title.png: No space left on device\n"},
        // showlook writes its frame list, the ball and then the strips.
        {{VORTA_SHOWLOOK, "@/new/look"}, 4096, "showlook: cannot write @/new/look/frames.txt: File too large\n"},
        {{VORTA_SHOWLOOK, "@/full"}, RLIM_INFINITY, "showlook: cannot write @/full/strip_G.png: No space left on device\n"},
        // The first seed, in the first corpus, is over 1 KiB; the limit also holds standard error.
        {{VORTA_MAKE_SEEDS, "@/new/seeds"}, 512, "make_seeds: cannot write @/new/seeds/t3ds/path.3ds: File too large\n"},
        {{VORTA_MAKE_SEEDS, "@/seeds"}, RLIM_INFINITY,
         "make_seeds: cannot write @/seeds/mesh_multi/path.3ds: No space left on device\n"},
    };
    for (const write_failure &f : failures)
        expect_failed_run(f);
}

// A font that cannot be loaded half-way through (a picture lettered with another font than the
// ones before) ends assetgen as a failed write does.
TEST(ToolErrors, AMissingFontStopsAssetgenAndLeavesNoFileOfTheRun)
{
    const write_failure failures[] = {
        {{VORTA_ASSETGEN, "@/new/assets", "@/fonts"}, RLIM_INFINITY,
         "assetgen: cannot load the font @/fonts/DejaVuSans-Bold.ttf: No such file or directory\n"},
        {{VORTA_ASSETGEN, "@/assets", "@/fonts"}, RLIM_INFINITY,
         "assetgen: cannot load the font @/fonts/DejaVuSans-Bold.ttf: No such file or directory\n"},
        // A FIFO that nobody writes is refused at once rather than waited on.
        {{VORTA_ASSETGEN, "@/new/assets", "@/fifo_fonts"}, RLIM_INFINITY,
         "assetgen: cannot load the font @/fifo_fonts/DejaVuSans-Bold.ttf: not a regular file\n"},
    };
    for (const write_failure &f : failures)
        expect_failed_run(f);
}

// A run with no tick inside the show writes no frame, so it leaves no folder either.
TEST(ShowShot, AskedOnlyForTicksAfterTheEndLeavesNoFolder)
{
    temp_root root, logs;
    tool_result res = tool_finish(tool_start({VORTA_SHOWSHOT, (root.path / "new" / "shots").string(),
                                              std::to_string(shot_after_end), std::to_string(shot_after_end + 1)},
                                             logs.path));
    EXPECT_EQ(res.status, 1) << res.err;
    EXPECT_NE(res.err.find("tick " + std::to_string(shot_after_end) + " lies outside the show"),
              std::string::npos) << res.err;
    EXPECT_EQ(res.out, "");
    EXPECT_TRUE(fs::is_empty(root.path)) << "the folders the run made are left";
}

// The hidden file of a frame, once showshot has written it.
bool hidden_frame_written(const fs::path &dir, uint32_t tick)
{
    std::error_code ec;
    std::string prefix = ".frame_" + std::to_string(tick) + ".png.";
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            return true;
    return false;
}

// showshot stopped by a signal once it has written its first frame, while the show runs on to
// the last tick asked for: it ends by that signal, and leaves neither its hidden files nor the
// folders it made; an older frame keeps what it held.
TEST(ToolSignal, AStoppedShowshotLeavesNothingOfItsRun)
{
    const struct {
        int sig;
        const char *dir;  // below the test's folder
    } stops[] = {{SIGTERM, "new/shots"}, {SIGINT, "older"}, {SIGHUP, "older"}};
    for (const auto &stop : stops) {
        SCOPED_TRACE(std::string(strsignal(stop.sig)) + " in " + stop.dir);
        temp_root root, logs;
        fs::create_directory(root.path / "older");
        std::ofstream(root.path / "older" / "frame_100.png") << "an older frame";
        std::map<std::string, std::string> before = files_below(root.path);
        fs::path dir = root.path / stop.dir;
        tool_run run = tool_start({VORTA_SHOWSHOT, dir.string(), "100", std::to_string(shot_last)}, logs.path);
        const timespec pause{0, 5000000};
        for (int i = 0; i < 24000 && !hidden_frame_written(dir, 100) && waitpid(run.pid, nullptr, WNOHANG) == 0; i++)
            nanosleep(&pause, nullptr);
        ASSERT_TRUE(hidden_frame_written(dir, 100)) << "showshot ended, or wrote no frame in two minutes";
        kill(run.pid, stop.sig);
        int st = 0;
        ASSERT_EQ(waitpid(run.pid, &st, 0), run.pid);
        EXPECT_TRUE(WIFSIGNALED(st)) << "exit status " << WEXITSTATUS(st) << ": the signal came too late";
        EXPECT_EQ(WIFSIGNALED(st) ? WTERMSIG(st) : 0, stop.sig);
        EXPECT_EQ(files_below(root.path), before);
    }
}

TEST(MakeSeeds, WritesEveryCorpusIntoANewFolder)
{
    temp_root root;
    fs::path dir = root.path / "seeds" / "new";
    tool_result res = tool_finish(tool_start({VORTA_MAKE_SEEDS, dir.string()}, root.path));
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.err, "");
    const char *const seeds[] = {"t3ds/path.3ds",        "t3ds/meshes.3ds",         "t3ds/objects.3ds",
                                 "mesh_stream/plain.bin", "mesh_stream/mapped.bin", "mesh_multi/two.bin",
                                 "mesh_multi/path.3ds"};
    for (const char *seed : seeds) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(fs::is_regular_file(dir / seed));
        EXPECT_GT(fs::file_size(dir / seed), 6u) << "at least a chunk header or the counts";
    }
    std::string main_chunk = read_text(dir / "t3ds/objects.3ds").substr(0, 2);
    EXPECT_EQ(main_chunk, std::string("\x4d\x4d")) << "a 3DS file starts with its main chunk";
}

TEST(ContactSheet, WritesEveryPictureAndTheSheetIntoANewFolder)
{
    temp_root root;
    fs::path dir = root.path / "sheet" / "new";
    tool_result res = tool_finish(tool_start({VORTA_CONTACTSHEET, dir.string()}, root.path));
    ASSERT_EQ(res.status, 0) << res.err;
    const char *const names[] = {
#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi) #name,
#include "assets/asset_list.h"
    };
    for (const char *name : names)
        EXPECT_TRUE(fs::is_regular_file(dir / (std::string(name) + ".png"))) << name;
    EXPECT_GT(read_png(dir / "contact_sheet.png").w, 0);
    image opening = read_png(dir / "pic_opening.png");
    image expected = decoded_picture(pic_opening);
    EXPECT_EQ(opening.w, expected.w);
    EXPECT_EQ(opening.h, expected.h);
    EXPECT_TRUE(opening.px == expected.px) << "pic_opening through its palette";
}

// A run into the folder of an earlier one replaces its pictures: a file of the same name takes
// the new picture, a link keeps leading where it did and its file takes it, and no file is
// left beside them under another name.
TEST(ContactSheet, ReplacesThePicturesOfAnEarlierRun)
{
    temp_root root;
    fs::path dir = root.path / "sheet";
    fs::create_directory(dir);
    std::ofstream(dir / "pic_opening.png") << "an older picture";
    std::ofstream(root.path / "title.png") << "an older picture";
    fs::create_symlink("../title.png", dir / "pic_title.png");
    tool_result res = tool_finish(tool_start({VORTA_CONTACTSHEET, dir.string()}, root.path));
    ASSERT_EQ(res.status, 0) << res.err;
    const struct {
        const char *file;
        const asset_ref *pic;
    } replaced[] = {{"sheet/pic_opening.png", &pic_opening}, {"title.png", &pic_title}};
    for (const auto &r : replaced) {
        SCOPED_TRACE(r.file);
        image img = read_png(root.path / r.file);
        image expected = decoded_picture(*r.pic);
        EXPECT_EQ(img.w, expected.w);
        EXPECT_TRUE(img.px == expected.px);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "pic_title.png"));
    EXPECT_EQ(fs::read_symlink(dir / "pic_title.png"), "../title.png");
    const char *const names[] = {
#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi) #name,
#include "assets/asset_list.h"
    };
    size_t in_dir = (size_t)std::distance(fs::directory_iterator(dir), {});
    EXPECT_EQ(in_dir, std::size(names) + 1) << "every picture and the sheet, and nothing else";
}

// A stop that comes among the renames that give a run's files their names (the signal sent as
// a rename returns, by the preloaded signal_after) waits until every file has its name: the
// tool ends by that signal with its set whole, the same files as a run left alone, older ones
// replaced and no hidden file left.
TEST(ToolStop, AStopAmongTheRenamesLeavesTheWholeSet)
{
    temp_root reference, reference_logs;
    const fs::path seeds_done = reference.path / "seeds", sheet_done = reference.path / "sheet";
    ASSERT_EQ(tool_finish(tool_start({VORTA_MAKE_SEEDS, seeds_done.string()}, reference_logs.path)).status, 0);
    ASSERT_EQ(tool_finish(tool_start({VORTA_CONTACTSHEET, sheet_done.string()}, reference_logs.path)).status, 0);
    const struct {
        const char *tool;
        const char *dir;     // below the test's folder, where an older run left a file
        const char *older;   // that file
        fs::path done;       // the same run left alone
        int after, sig;      // the rename after which the signal comes
    } stops[] = {
        {VORTA_MAKE_SEEDS, "new/seeds", nullptr, seeds_done, 1, SIGTERM},
        {VORTA_MAKE_SEEDS, "seeds", "t3ds/meshes.3ds", seeds_done, 1, SIGTERM},
        {VORTA_MAKE_SEEDS, "seeds", "mesh_multi/path.3ds", seeds_done, 6, SIGHUP},
        {VORTA_MAKE_SEEDS, "seeds", "t3ds/path.3ds", seeds_done, 3, SIGINT},
        {VORTA_MAKE_SEEDS, "seeds", "t3ds/path.3ds", seeds_done, 2, SIGQUIT},
        {VORTA_CONTACTSHEET, "sheet", "pic_title.png", sheet_done, 1, SIGTERM},
    };
    for (const auto &stop : stops) {
        SCOPED_TRACE(std::string(stop.tool) + " " + stop.dir + ", " + strsignal(stop.sig) + " after rename " +
                     std::to_string(stop.after));
        temp_root root, logs;
        fs::path dir = root.path / stop.dir;
        if (stop.older) {
            fs::create_directories((dir / stop.older).parent_path());
            std::ofstream(dir / stop.older) << "an older file";
        }
        std::string plan = "VORTA_SIGNAL_AFTER=rename " + std::to_string(stop.after) + " " + std::to_string(stop.sig);
        tool_run run = tool_start({"/usr/bin/env", std::string("LD_PRELOAD=") + VORTA_SIGNAL_AFTER,
                                   "ASAN_OPTIONS=verify_asan_link_order=0", plan, stop.tool, dir.string()},
                                  logs.path);
        int st = 0;
        ASSERT_EQ(waitpid(run.pid, &st, 0), run.pid);
        EXPECT_TRUE(WIFSIGNALED(st)) << "exit status " << WEXITSTATUS(st) << ": the signal never came\n"
                                     << read_text(run.err);
        EXPECT_EQ(WIFSIGNALED(st) ? WTERMSIG(st) : 0, stop.sig);
        EXPECT_EQ(files_below(dir), files_below(stop.done));
    }
}
