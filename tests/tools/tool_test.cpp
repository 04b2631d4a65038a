// showshot and contactsheet run as programs into folders that do not exist yet; their PNG
// files are read back and compared with the show run here and with the decoded pictures.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "picture/iff.h"
#include "picture/pal.h"
#include "tools/showharness/show_harness.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

// A folder of its own under the system's temporary folder, removed at the end of the test.
struct temp_root {
    fs::path path;
    temp_root()
    {
        std::string t = (fs::temp_directory_path() / "tool_test_XXXXXX").string();
        EXPECT_NE(mkdtemp(t.data()), nullptr);
        path = t;
    }
    ~temp_root() { fs::remove_all(path); }
};

struct tool_run {
    pid_t pid = -1;
    fs::path out, err;
};

struct tool_result {
    int status;
    std::string out, err;
};

// Starts a program with its standard output and error sent to files in `logs`.
tool_run tool_start(const std::vector<std::string> &args, const fs::path &logs)
{
    tool_run t{-1, logs / "stdout.txt", logs / "stderr.txt"};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, t.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, t.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&t.pid, argv[0], &fa, nullptr, argv.data(), environ), 0) << args[0];
    posix_spawn_file_actions_destroy(&fa);
    return t;
}

std::string read_text(const fs::path &p)
{
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

tool_result tool_finish(const tool_run &t)
{
    int st = 0;
    waitpid(t.pid, &st, 0);
    return tool_result{WIFEXITED(st) ? WEXITSTATUS(st) : -1, read_text(t.out), read_text(t.err)};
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

struct failing_call {
    const char *tool;
    const char *dir;                 // below the test's folder; null: none given
    std::vector<std::string> ticks;
    int status;
    const char *message;             // how standard error begins
};

// Each fails before the tool writes or runs anything: no folder is made.
TEST(ToolErrors, AreNamedOnStandardErrorWithTheirStatus)
{
    const failing_call calls[] = {
        {VORTA_SHOWSHOT, "file/sub", {"100"}, 1, "showshot: cannot make "},
        {VORTA_SHOWSHOT, "out", {}, 2, "usage: showshot OUTDIR TICK..."},
        {VORTA_SHOWSHOT, "out", {"100", "12x"}, 2, "showshot: \"12x\" is not a tick"},
        {VORTA_SHOWSHOT, "out", {"-1"}, 2, "showshot: \"-1\" is not a tick"},
        {VORTA_SHOWSHOT, "out", {"4294967296"}, 2, "showshot: \"4294967296\" is not a tick"},
        {VORTA_CONTACTSHEET, "file/sub", {}, 1, "contactsheet: cannot make "},
        {VORTA_CONTACTSHEET, nullptr, {}, 2, "usage: contactsheet OUTDIR"},
    };
    for (const failing_call &c : calls) {
        temp_root root;
        std::ofstream(root.path / "file") << "a plain file";
        std::vector<std::string> args{c.tool};
        if (c.dir)
            args.push_back((root.path / c.dir).string());
        args.insert(args.end(), c.ticks.begin(), c.ticks.end());
        SCOPED_TRACE(std::string(c.tool) + " " + (c.dir ? c.dir : "") + " " + testing::PrintToString(c.ticks));
        tool_result res = tool_finish(tool_start(args, root.path));
        EXPECT_EQ(res.status, c.status) << res.err;
        EXPECT_EQ(res.err.rfind(c.message, 0), 0u) << res.err;
        EXPECT_FALSE(fs::exists(root.path / "out"));
    }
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
