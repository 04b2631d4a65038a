// The framebuffer as a monitor. A file stands in for the device and a fake ioctl answers its two
// information requests; after frames of each mode the mode's screen fills the device's largest
// centred 4:3 rectangle, nearest-neighbour scaled, with black around it.
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fb.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"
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
            v |= (uint32_t)p[b] << (8 * b);
        return v;
    }

    void put_pixel(const fake_device &d, int x, int y, uint32_t v)
    {
        off_t at = (off_t)(d.yoffset + y) * d.line_bytes + (d.xoffset + x) * (d.bits / 8);
        ASSERT_EQ(pwrite(fd, &v, d.bits / 8, at), (ssize_t)(d.bits / 8));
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
