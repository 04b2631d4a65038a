// Renders every built-in picture to a PNG file, and all of them at half size on one sheet.
// Usage: contactsheet OUTDIR
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "picture/iff.h"
#include "picture/pal.h"

namespace {

struct sheet_entry {
    const char *name;
    const asset_ref *pic;
};

const sheet_entry sheet_table[] = {
    {"pic_opening", &pic_opening}, {"pic_title", &pic_title}, {"pic_credits", &pic_credits},
    {"pic_final", &pic_final}, {"pic_wipe1", &pic_wipe1}, {"pic_wipe2", &pic_wipe2},
    {"pic_wipe3", &pic_wipe3}, {"pic_wipe5", &pic_wipe5}, {"pic_wipe6", &pic_wipe6},
    {"pic_curtain", &pic_curtain}, {"pic_balls_bg", &pic_balls_bg}, {"pic_balls_tex", &pic_balls_tex},
    {"pic_balls_overlay", &pic_balls_overlay}, {"pic_sprite", &pic_sprite}, {"pic_sprite_bg", &pic_sprite_bg},
    {"pic_sprite_bouncer", &pic_sprite_bouncer}, {"pic_vortex", &pic_vortex}, {"pic_fire_blob", &pic_fire_blob},
    {"pic_orbit_envmap", &pic_orbit_envmap}, {"pic_orbit_overlay", &pic_orbit_overlay},
    {"pic_shadow_pal", &pic_shadow_pal}, {"pic_lattice_overlay", &pic_lattice_overlay},
    {"pic_envmap", &pic_envmap}, {"pic_bounce_bg1", &pic_bounce_bg1}, {"pic_bounce_bg2", &pic_bounce_bg2},
    {"pic_bounce_back", &pic_bounce_back}, {"pic_bounce_front", &pic_bounce_front},
};

struct rgb_image {
    int w, h;
    std::vector<uint8_t> rgb;
};

bool sheet_write_png(const std::string &path, const rgb_image &img)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)img.w, (png_uint_32)img.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.h; y++)
        png_write_row(png, img.rgb.data() + (size_t)y * img.w * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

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
    const int cols = 5, cell_w = 164, cell_h = 132;
    const int count = (int)(sizeof sheet_table / sizeof *sheet_table);
    rgb_image sheet{cols * cell_w, (count + cols - 1) / cols * cell_h, {}};
    sheet.rgb.assign((size_t)sheet.w * sheet.h * 3, 40);
    for (int k = 0; k < count; k++) {
        rgb_image img;
        if (!sheet_decode(*sheet_table[k].pic, &img)) {
            std::fprintf(stderr, "contactsheet: %s: %s\n", sheet_table[k].name, iff_message);
            return 1;
        }
        if (!sheet_write_png(std::string(argv[1]) + "/" + sheet_table[k].name + ".png", img)) {
            std::fprintf(stderr, "contactsheet: cannot write %s\n", sheet_table[k].name);
            return 1;
        }
        int ox = k % cols * cell_w + 2, oy = k / cols * cell_h + 2;
        for (int y = 0; y < img.h / 2 && y < cell_h - 4; y++)
            for (int x = 0; x < img.w / 2 && x < cell_w - 4; x++)
                for (int c = 0; c < 3; c++)
                    sheet.rgb[((size_t)(oy + y) * sheet.w + ox + x) * 3 + c] = img.rgb[((size_t)(2 * y) * img.w + 2 * x) * 3 + c];
    }
    if (!sheet_write_png(std::string(argv[1]) + "/contact_sheet.png", sheet)) {
        std::fprintf(stderr, "contactsheet: cannot write the sheet\n");
        return 1;
    }
    return 0;
}
