// The framebuffer as a monitor. A file stands in for the device and a fake ioctl answers its two
// information requests; after frames of each mode the mode's screen fills the device's largest
// centred 4:3 rectangle, nearest-neighbour scaled, with black around it. A recorded console
// shows when the device is written relative to the console's switch to graphics, and that
// without a usable device the console is not switched.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fb.h>
#include <linux/kd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"
#include "platform/vga_console.h"
#include "platform/vga_fb.h"
#include "tests/display/display_console.h"

namespace {

// A framebuffer device: its visible area within memory of `lines` lines of `line_bytes`.
struct fake_device {
    const char *name;
    uint32_t width, height, bits;
    uint32_t xoffset, yoffset;
    uint32_t line_bytes, lines;
    fb_bitfield red, green, blue;
    vga_fb_rect picture;   // where the picture must land, in visible coordinates
};

const fake_device fake_devices[] = {
    {"1920x1080 xrgb32", 1920, 1080, 32, 0, 0, 7680, 1080,
     {16, 8, 0}, {8, 8, 0}, {0, 8, 0}, {240, 0, 1440, 1080}},
    {"1024x768 rgb565", 1024, 768, 16, 0, 0, 2048, 768,
     {11, 5, 0}, {5, 6, 0}, {0, 5, 0}, {0, 0, 1024, 768}},
    {"1280x1024 bgr24", 1280, 1024, 24, 0, 0, 3840, 1024,
     {0, 8, 0}, {8, 8, 0}, {16, 8, 0}, {0, 32, 1280, 960}},
    // Panned to the second of two screens, lines longer than the visible width.
    {"640x480 xrgb32 at (24, 480) in 704-pixel lines", 640, 480, 32, 24, 480, 704 * 4, 963,
     {16, 8, 0}, {8, 8, 0}, {0, 8, 0}, {0, 0, 640, 480}},
    {"1366x768 bgr565 in 1376-pixel lines", 1366, 768, 16, 0, 0, 1376 * 2, 768,
     {0, 5, 0}, {5, 6, 0}, {11, 5, 0}, {171, 0, 1024, 768}},
};

// What the device's memory holds before the show: a known colour in every byte.
constexpr uint8_t fill_byte = 0x5A;

const fake_device *fake_current;
uint32_t fake_memory_bytes;   // what the device reports as its memory length

int fake_ioctl(int, unsigned long request, void *arg)
{
    const fake_device &d = *fake_current;
    if (request == FBIOGET_VSCREENINFO) {
        fb_var_screeninfo var = {};
        var.xres = d.width;
        var.yres = d.height;
        var.xres_virtual = d.line_bytes / (d.bits / 8);
        var.yres_virtual = d.lines;
        var.xoffset = d.xoffset;
        var.yoffset = d.yoffset;
        var.bits_per_pixel = d.bits;
        var.red = d.red;
        var.green = d.green;
        var.blue = d.blue;
        *(fb_var_screeninfo *)arg = var;
        return 0;
    }
    if (request == FBIOGET_FSCREENINFO) {
        fb_fix_screeninfo fix = {};
        fix.type = FB_TYPE_PACKED_PIXELS;
        fix.visual = FB_VISUAL_TRUECOLOR;
        fix.line_length = d.line_bytes;
        fix.smem_len = fake_memory_bytes;
        *(fb_fix_screeninfo *)arg = fix;
        return 0;
    }
    return -1;
}

// Where byte b of an n-byte device pixel sits in its value: the device holds pixels in the
// host's byte order.
int byte_shift(uint32_t b, uint32_t n)
{
    return 8 * (int)(std::endian::native == std::endian::little ? b : n - 1 - b);
}

// A device pixel from 8-bit components: each keeps its top bits in its field.
uint32_t device_pixel(const fake_device &d, const uint8_t *rgb)
{
    return (uint32_t)(rgb[0] >> (8 - d.red.length)) << d.red.offset |
           (uint32_t)(rgb[1] >> (8 - d.green.length)) << d.green.offset |
           (uint32_t)(rgb[2] >> (8 - d.blue.length)) << d.blue.offset;
}

class FramebufferTest : public ::testing::Test {
protected:
    std::string path;
    int fd = -1;

    void SetUp() override
    {
        vga_setmode(TEXT);
        path = ::testing::TempDir() + "vga_fb_test_XXXXXX";
        fd = mkstemp(path.data());
        ASSERT_GE(fd, 0);
        saved_device = vga_fb_device;
        saved_ioctl = vga_fb_ioctl;
        vga_fb_device = path.c_str();
        vga_fb_ioctl = fake_ioctl;
    }

    void TearDown() override
    {
        vga_setmode(TEXT);
        vga_fb_device = saved_device;
        vga_fb_ioctl = saved_ioctl;
        close(fd);
        unlink(path.c_str());
    }

    // Makes the file the memory of device d, every byte the known colour.
    void stand_in(const fake_device &d, uint32_t memory_bytes = 0)
    {
        fake_current = &d;
        fake_memory_bytes = memory_bytes ? memory_bytes : d.line_bytes * d.lines;
        std::vector<uint8_t> bytes((size_t)d.line_bytes * d.lines, fill_byte);
        ASSERT_EQ(ftruncate(fd, 0), 0);
        ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), (ssize_t)bytes.size());
    }

    std::vector<uint8_t> memory(const fake_device &d) const
    {
        std::vector<uint8_t> bytes((size_t)d.line_bytes * d.lines);
        EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), 0), (ssize_t)bytes.size());
        return bytes;
    }

    static uint32_t pixel_at(const fake_device &d, const std::vector<uint8_t> &mem, int x, int y)
    {
        const uint8_t *p = mem.data() + (size_t)(d.yoffset + y) * d.line_bytes + (d.xoffset + x) * (d.bits / 8);
        uint32_t v = 0;
        for (uint32_t b = 0; b < d.bits / 8; b++)
            v |= (uint32_t)p[b] << byte_shift(b, d.bits / 8);
        return v;
    }

    void put_pixel(const fake_device &d, int x, int y, uint32_t v)
    {
        off_t at = (off_t)(d.yoffset + y) * d.line_bytes + (d.xoffset + x) * (d.bits / 8);
        uint8_t bytes[4];
        for (uint32_t b = 0; b < d.bits / 8; b++)
            bytes[b] = (uint8_t)(v >> byte_shift(b, d.bits / 8));
        ASSERT_EQ(pwrite(fd, bytes, d.bits / 8, at), (ssize_t)(d.bits / 8));
    }

    // Bytes of memory outside the visible area keep the known colour; the first one that does
    // not is reported.
    static void expect_outside_untouched(const fake_device &d, const std::vector<uint8_t> &mem)
    {
        uint32_t bpp = d.bits / 8;
        for (uint32_t line = 0; line < d.lines; line++)
            for (uint32_t b = 0; b < d.line_bytes; b++) {
                bool visible = line >= d.yoffset && line < d.yoffset + d.height &&
                               b >= d.xoffset * bpp && b < (d.xoffset + d.width) * bpp;
                if (!visible && mem[(size_t)line * d.line_bytes + b] != fill_byte) {
                    ADD_FAILURE() << "byte " << b << " of memory line " << line << " was written";
                    return;
                }
            }
    }

    // Every visible pixel: black outside the picture; inside, the mode's read-back pixel that
    // nearest-neighbour scaling maps to it (source x = dx * mode width / picture width, likewise
    // y), in the device's layout. rgb null: the whole visible area black.
    static void expect_screen(const fake_device &d, const std::vector<uint8_t> &mem,
                              const uint8_t *rgb, int mode_w, int mode_h)
    {
        const vga_fb_rect &r = d.picture;
        for (int y = 0; y < (int)d.height; y++)
            for (int x = 0; x < (int)d.width; x++) {
                uint32_t expected = 0;
                int dx = x - r.x, dy = y - r.y;
                if (rgb && dx >= 0 && dx < r.width && dy >= 0 && dy < r.height) {
                    int sx = dx * mode_w / r.width, sy = dy * mode_h / r.height;
                    expected = device_pixel(d, rgb + 3 * (sy * mode_w + sx));
                }
                uint32_t got = pixel_at(d, mem, x, y);
                if (got != expected) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << got
                                  << ", expected 0x" << expected;
                    return;
                }
            }
    }

private:
    const char *saved_device = nullptr;
    int (*saved_ioctl)(int, unsigned long, void *) = nullptr;
};

// What a whole file holds, read through its descriptor.
std::string file_bytes(int fd)
{
    std::string bytes;
    char buf[65536];
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n)
        bytes.append(buf, (size_t)n);
    return bytes;
}

// The virtual console, standing in on standard input through the console ioctl, with standard
// error going to a file: it notes every mode it is switched to, and at its switch to graphics
// whether the device's file still held nothing but the known colour, and what standard error
// held.
struct console_switch {
    int count;
    bool device_untouched;
    std::string errors;
    std::vector<unsigned long> modes;
};
console_switch switch_seen;
int switch_device_fd = -1, switch_errors_fd = -1;

int console_ioctl(int fd, unsigned long request, unsigned long arg)
{
    if (fd != 0) {
        errno = ENOTTY;
        return -1;
    }
    if (request == KDGETMODE)
        *(int *)arg = KD_TEXT;
    if (request == KDSETMODE)
        switch_seen.modes.push_back(arg);
    if (request == KDSETMODE && arg == KD_GRAPHICS) {
        std::string device = file_bytes(switch_device_fd);
        switch_seen.count++;
        switch_seen.device_untouched =
            std::count(device.begin(), device.end(), (char)fill_byte) == (long)device.size();
        switch_seen.errors = file_bytes(switch_errors_fd);
    }
    return 0;
}

struct console_stand_in {
    int saved_errors = -1;
    int (*saved_ioctl)(int, unsigned long, unsigned long) = nullptr;
    std::string errors_path;

    explicit console_stand_in(int device_fd)
    {
        switch_seen = {};
        switch_device_fd = device_fd;
        errors_path = ::testing::TempDir() + "vga_fb_test_errors_XXXXXX";
        switch_errors_fd = mkstemp(errors_path.data());
        std::fflush(stderr);
        saved_errors = dup(2);
        dup2(switch_errors_fd, 2);
        saved_ioctl = vga_console_ioctl;
        vga_console_ioctl = console_ioctl;
    }
    // Back to text while the stand-in still answers, then the real console and error output.
    ~console_stand_in()
    {
        vga_setmode(TEXT);
        vga_console_ioctl = saved_ioctl;
        dup2(saved_errors, 2);
        close(saved_errors);
        close(switch_errors_fd);
        unlink(errors_path.c_str());
    }
};

// With a usable device the console goes to graphics before the device is first written, so
// that nothing the text console draws (a cursor blink, a kernel message) stays in the bars,
// which only the mode set writes. Without one the console stays text through the show, with
// the notice that says why on it, and so is never switched back either.
TEST_F(FramebufferTest, ConsoleInGraphicsOnlyWhenThePictureIsShown)
{
    using modes = std::vector<unsigned long>;
    static const fake_device palette8 = {"640x480 at 8 bits", 640, 480, 8, 0, 0, 640, 480,
                                         {0, 8, 0}, {0, 8, 0}, {0, 8, 0}, {}};
    struct order_case {
        const char *name;
        const fake_device *device;
        uint32_t memory_bytes;   // reported memory length, 0: all of it
        const char *device_path; // null: the stand-in file
        const char *notice;      // the reason that the notice gives, null: no notice
    };
    const order_case cases[] = {
        {"usable 1920x1080", &fake_devices[0], 0, nullptr, nullptr},
        {"usable, panned", &fake_devices[3], 0, nullptr, nullptr},
        {"visible area outside its memory", &fake_devices[3], 704 * 4 * 960 - 1, nullptr,
         "visible area outside its memory"},
        {"8 bits a pixel", &palette8, 0, nullptr, "not packed pixels of 16, 24 or 32 bits"},
        {"no device", &fake_devices[0], 0, "/nonexistent/fb0", "cannot open"},
    };
    for (const order_case &c : cases) {
        SCOPED_TRACE(c.name);
        stand_in(*c.device, c.memory_bytes);
        if (c.device_path)
            vga_fb_device = c.device_path;
        {
            console_stand_in console(fd);
            ASSERT_EQ(vga_setmode(G320x200x16M32), 0);
            ASSERT_EQ(vga_setmode(G640x480x64K), 0);
            std::vector<uint8_t> mem = memory(*c.device);
            if (c.notice) {
                EXPECT_EQ(switch_seen.modes, modes{});
                std::string errors = file_bytes(switch_errors_fd);
                EXPECT_EQ(errors.rfind("vorta: the picture is not shown", 0), 0u) << errors;
                EXPECT_NE(errors.find(c.notice), std::string::npos) << errors;
                EXPECT_EQ(std::count(mem.begin(), mem.end(), fill_byte), (long)mem.size());
                vga_setmode(TEXT);
                EXPECT_EQ(switch_seen.modes, modes{});
            } else {
                EXPECT_EQ(switch_seen.modes, modes{KD_GRAPHICS});
                EXPECT_TRUE(switch_seen.device_untouched);
                EXPECT_EQ(switch_seen.errors, "");
                expect_screen(*c.device, mem, nullptr, 0, 0);
                vga_setmode(TEXT);
                EXPECT_EQ(switch_seen.modes, (modes{KD_GRAPHICS, KD_TEXT}));
            }
        }
        vga_fb_device = path.c_str();
    }
}

// A frame of one colour lands in every pixel of the picture as exactly these bytes, which are
// each layout's pixel value in little-endian order (reversed on a big-endian host).
TEST_F(FramebufferTest, EachLayoutHoldsAColourAsItsBytes)
{
    struct layout_case {
        const fake_device *device;
        uint8_t bytes[4];
    };
    // Red 0x12, green 0x34, blue 0x56.
    const layout_case cases[] = {
        {&fake_devices[0], {0x56, 0x34, 0x12, 0x00}},   // xrgb32
        {&fake_devices[1], {0xAA, 0x11}},               // rgb565: 00010 001101 01010
        {&fake_devices[2], {0x12, 0x34, 0x56}},         // bgr24
        {&fake_devices[3], {0x56, 0x34, 0x12, 0x00}},   // xrgb32, panned
        {&fake_devices[4], {0xA2, 0x51}},               // bgr565: 01010 001101 00010
    };
    const std::vector<uint32_t> frame(320 * 240, 0x123456);
    for (const layout_case &c : cases) {
        const fake_device &d = *c.device;
        SCOPED_TRACE(d.name);
        uint32_t n = d.bits / 8;
        std::vector<uint8_t> expected(c.bytes, c.bytes + n);
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(expected.begin(), expected.end());
        stand_in(d);
        ASSERT_EQ(vga_setmode(G320x200x16M32), 0);
        vid_page = 0;
        vid_page_size = 256000;
        vid_install(18);
        vid_show(frame.data());
        std::vector<uint8_t> mem = memory(d);
        const vga_fb_rect &r = d.picture;
        for (int y = r.y; y < r.y + r.height; y++)
            for (int x = r.x; x < r.x + r.width; x++) {
                const uint8_t *p = mem.data() + (size_t)(d.yoffset + y) * d.line_bytes + (d.xoffset + x) * n;
                if (!std::equal(expected.begin(), expected.end(), p)) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") holds other bytes";
                    y = r.y + r.height;
                    break;
                }
            }
        vga_setmode(TEXT);
    }
}

// A pixel's low bytes in either byte order, and nothing past them.
TEST(FramebufferStore, LowBytesInEitherByteOrder)
{
    struct store_case {
        int n;
        uint8_t little[4];
        uint8_t big[4];
    };
    const uint32_t value = 0x89ABCDEF;
    const store_case cases[] = {
        {2, {0xEF, 0xCD}, {0xCD, 0xEF}},
        {3, {0xEF, 0xCD, 0xAB}, {0xAB, 0xCD, 0xEF}},
        {4, {0xEF, 0xCD, 0xAB, 0x89}, {0x89, 0xAB, 0xCD, 0xEF}},
    };
    for (const store_case &c : cases) {
        SCOPED_TRACE(c.n);
        uint8_t little[6], big[6];
        std::fill(little, little + 6, fill_byte);
        std::fill(big, big + 6, fill_byte);
        switch (c.n) {
        case 2:
            vga_fb_store<2, std::endian::little>(little, value);
            vga_fb_store<2, std::endian::big>(big, value);
            break;
        case 3:
            vga_fb_store<3, std::endian::little>(little, value);
            vga_fb_store<3, std::endian::big>(big, value);
            break;
        default:
            vga_fb_store<4, std::endian::little>(little, value);
            vga_fb_store<4, std::endian::big>(big, value);
            break;
        }
        EXPECT_TRUE(std::equal(c.little, c.little + c.n, little));
        EXPECT_TRUE(std::equal(c.big, c.big + c.n, big));
        EXPECT_TRUE(std::all_of(little + c.n, little + 6, [](uint8_t b) { return b == fill_byte; }));
        EXPECT_TRUE(std::all_of(big + c.n, big + 6, [](uint8_t b) { return b == fill_byte; }));
    }
}

// Each device with each of the ten modes: the mode set blackens the whole visible area and
// touches nothing else; two frames later the second fills the picture.
TEST_F(FramebufferTest, EachModeFillsThe43PictureOfEachDevice)
{
    const std::vector<uint32_t> first = display_frame(7), second = display_frame(8);
    for (const fake_device &d : fake_devices)
        for (const vid_key &k : vid_keys) {
            SCOPED_TRACE(std::string(d.name) + ", key " + k.key);
            stand_in(d);
            ASSERT_EQ(vga_setmode(k.mode), 0);
            std::vector<uint8_t> mem = memory(d);
            expect_screen(d, mem, nullptr, 0, 0);
            expect_outside_untouched(d, mem);

            vid_page = 0;
            vid_page_size = k.page_size;
            ASSERT_EQ(vid_install(k.set_id), 1);
            vid_show(first.data());
            vid_show(second.data());
            const vga_modeinfo *m = vga_getmodeinfo();
            std::vector<uint8_t> rgb((size_t)m->width * m->height * 3);
            ASSERT_EQ(vga_readback(rgb.data(), (int32_t)rgb.size()), 1);
            mem = memory(d);
            expect_screen(d, mem, rgb.data(), m->width, m->height);
            expect_outside_untouched(d, mem);
            vga_setmode(TEXT);
        }
}

// The bars are black from the mode set on; frames draw only the picture, and the next mode
// set blackens everything again.
TEST_F(FramebufferTest, BarsAreWrittenByTheModeSetNotByFrames)
{
    const fake_device &d = fake_devices[0];
    const uint32_t marker = 0x123456;
    stand_in(d);
    ASSERT_EQ(vga_setmode(G320x200x16M32), 0);
    vid_install(18);
    put_pixel(d, 0, 0, marker);
    put_pixel(d, 239, 540, marker);
    put_pixel(d, 1919, 1079, marker);
    put_pixel(d, 240, 0, marker);
    const std::vector<uint32_t> frame = display_frame(3);
    vid_show(frame.data());
    vid_show(frame.data());
    std::vector<uint8_t> mem = memory(d);
    EXPECT_EQ(pixel_at(d, mem, 0, 0), marker);
    EXPECT_EQ(pixel_at(d, mem, 239, 540), marker);
    EXPECT_EQ(pixel_at(d, mem, 1919, 1079), marker);
    EXPECT_EQ(pixel_at(d, mem, 240, 0), frame[0]);

    ASSERT_EQ(vga_setmode(G640x480x64K), 0);
    expect_screen(d, memory(d), nullptr, 0, 0);
}

// A palette entry changed after a frame shows in the next one.
TEST_F(FramebufferTest, PaletteChangesShowInTheNextFrame)
{
    const fake_device &d = fake_devices[0];
    stand_in(d);
    ASSERT_EQ(vga_setmode(G320x200x256), 0);
    vid_install(3);
    const std::vector<uint32_t> white(320 * 240, 0xFFFFFF);
    vid_show(white.data());
    EXPECT_EQ(pixel_at(d, memory(d), 960, 540), 0xFFFFFFu);
    vga_setpalette(95, 63, 0, 32);
    vid_show(white.data());
    EXPECT_EQ(pixel_at(d, memory(d), 960, 540), 0xFF0082u);
}

// Going back to text leaves the device alone: the console repaints itself.
TEST_F(FramebufferTest, TextModeWritesNothing)
{
    const fake_device &d = fake_devices[1];
    stand_in(d);
    ASSERT_EQ(vga_setmode(G320x240x256), 0);
    vid_install(6);
    const std::vector<uint32_t> frame = display_frame(5);
    vid_show(frame.data());
    const std::vector<uint8_t> shown = memory(d);
    vga_setmode(TEXT);
    vga_setdisplaystart(0);
    EXPECT_EQ(memory(d), shown);
}

// A device whose visible area does not lie in its memory, or whose picture is wider than the
// layer draws, is left alone; the show runs headless and says why.
TEST_F(FramebufferTest, UnusableGeometryIsLeftAlone)
{
    static const fake_device past_line = {"offset past the line", 640, 480, 32, 65, 0, 704 * 4, 480,
                                          {16, 8, 0}, {8, 8, 0}, {0, 8, 0}, {}};
    // Its file holds one line; the memory length that it reports is not examined this far.
    static const fake_device huge = {"12000x9000", 12000, 9000, 16, 0, 0, 24000, 1,
                                     {11, 5, 0}, {5, 6, 0}, {0, 5, 0}, {}};
    struct geometry_case {
        const fake_device *device;
        uint32_t memory_bytes;   // reported memory length, 0: all of it
        const char *why;
    };
    const geometry_case cases[] = {
        {&fake_devices[3], 704 * 4 * 960 - 1, "visible area outside its memory"},
        {&past_line, 0, "visible area outside its memory"},
        {&huge, 24000 * 9000, "its 4:3 picture is wider than 8192 pixels"},
    };
    for (const geometry_case &c : cases) {
        SCOPED_TRACE(c.device->name);
        stand_in(*c.device, c.memory_bytes);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(vga_setmode(G320x200x16M32), 0);
        vid_install(18);
        const std::vector<uint32_t> frame = display_frame(1);
        vid_show(frame.data());
        vga_setmode(TEXT);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(": ") + c.why + ")"), std::string::npos) << err;
        std::vector<uint8_t> mem = memory(*c.device);
        EXPECT_EQ(std::count(mem.begin(), mem.end(), fill_byte), (long)mem.size());
    }
}

}  // namespace
