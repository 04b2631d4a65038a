// Renders every built-in picture to a PNG file, and all of them at half size on one sheet.
// Usage: contactsheet OUTDIR (made when missing). The files take their names only once every
// one was written: a run that fails says why in one line and leaves no file of its own nor a
// folder that it made, and a file of the same name from before keeps what it held.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "assets/assets.h"
#include "picture/iff.h"
#include "picture/pal.h"
#include "tools/filewrite/file_write.h"
#include "tools/pngwrite/png_write.h"

namespace {

struct sheet_entry {
    const char *name;
    const asset_ref *pic;
};

// Every picture of the asset list.
const sheet_entry sheet_table[] = {
#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi) {#name, &name},
#include "assets/asset_list.h"
};

struct rgb_image {
    int w, h;
    std::vector<uint8_t> rgb;
};


// The picture through its own palette, as the show would convert it.
bool sheet_decode(const asset_ref &pic, rgb_image *out)
{
    if (!iff_decode(pic, nullptr, nullptr))
        return false;
    uint64_t n = iff_body_size();
    std::vector<uint8_t> idx(n + 4), palette(768);
    if (!iff_decode(pic, idx.data(), palette.data()))
        return false;
    std::vector<uint32_t> px(n + 4);
    pal_convert(idx.data(), palette.data(), px.data(), (uint32_t)((n + 3) / 4 * 4));
    *out = rgb_image{iff_width, iff_height, std::vector<uint8_t>(n * 3)};
    for (uint64_t i = 0; i < n; i++) {
        out->rgb[3 * i] = (uint8_t)(px[i] >> 16);
        out->rgb[3 * i + 1] = (uint8_t)(px[i] >> 8);
        out->rgb[3 * i + 2] = (uint8_t)px[i];
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: contactsheet OUTDIR\n");
        return 2;
    }
    file_run run;
    if (std::error_code ec = file_run_make_dirs(run, argv[1])) {
        file_run_undo(run);
        std::fprintf(stderr, "contactsheet: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    const int cols = 5, cell_w = 164, cell_h = 132;
    const int count = (int)(sizeof sheet_table / sizeof *sheet_table);
    rgb_image sheet{cols * cell_w, (count + cols - 1) / cols * cell_h, {}};
    sheet.rgb.assign((size_t)sheet.w * sheet.h * 3, 40);
    for (int k = 0; k < count; k++) {
        rgb_image img;
        if (!sheet_decode(*sheet_table[k].pic, &img)) {
            file_run_undo(run);
            std::fprintf(stderr, "contactsheet: %s: %s\n", sheet_table[k].name, iff_message);
            return 1;
        }
        std::string path = std::string(argv[1]) + "/" + sheet_table[k].name + ".png";
        if (!png_run_write(run, path, img.w, img.h, img.rgb.data(), -1))
            return file_run_fail(run, "contactsheet", path, errno);
        int ox = k % cols * cell_w + 2, oy = k / cols * cell_h + 2;
        for (int y = 0; y < img.h / 2 && y < cell_h - 4; y++)
            for (int x = 0; x < img.w / 2 && x < cell_w - 4; x++)
                for (int c = 0; c < 3; c++)
                    sheet.rgb[((size_t)(oy + y) * sheet.w + ox + x) * 3 + c] = img.rgb[((size_t)(2 * y) * img.w + 2 * x) * 3 + c];
    }
    std::string path = std::string(argv[1]) + "/contact_sheet.png";
    if (!png_run_write(run, path, sheet.w, sheet.h, sheet.rgb.data(), -1))
        return file_run_fail(run, "contactsheet", path, errno);
    std::string failed;
    if (!file_run_finish(run, &failed))
        return file_run_fail(run, "contactsheet", failed, errno);
    return 0;
}
