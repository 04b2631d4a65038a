// Lettering: text rendered through FreeType from a TrueType font into a coverage map.
#include "tools/assetgen/ag_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static std::string ag_font_folder;

bool ag_font_dir(const std::string &dir)
{
    ag_font_folder = dir;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return false;
    closedir(d);
    return true;
}

// FreeType tells only that a font failed to load: the file is read here to name the reason.
static std::string ag_font_reason(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::strerror(errno);
    bool readable = std::fgetc(f) != EOF || !std::ferror(f);
    int err = errno;
    std::fclose(f);
    return readable ? "not a font that FreeType reads" : std::strerror(err);
}

static void ag_font_fail(const std::string &what)
{
    std::fprintf(stderr, "assetgen: %s\n", what.c_str());
    std::exit(1);
}

ag_alpha ag_text(const char *font, const char *text, int size, int pad)
{
    FT_Library lib;
    FT_Face face;
    std::string path = ag_font_folder + "/" + font;
    if (FT_Init_FreeType(&lib))
        ag_font_fail("cannot start FreeType");
    // FreeType would wait on a FIFO for a writer: anything but a regular file is refused first.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        ag_font_fail("cannot load the font " + path + ": not a regular file");
    if (FT_New_Face(lib, path.c_str(), 0, &face))
        ag_font_fail("cannot load the font " + path + ": " + ag_font_reason(path));
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size);

    // First pass lays the glyphs out on a baseline at y = 0 and finds the ink's bounds.
    struct placed {
        int x, y, w, h;
        std::vector<uint8_t> bits;
    };
    std::vector<placed> glyphs;
    long pen = 0;
    FT_UInt prev = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const char *s = text; *s; s++) {
        FT_UInt g = FT_Get_Char_Index(face, (FT_ULong)(unsigned char)*s);
        if (prev && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, g, FT_KERNING_DEFAULT, &k);
            pen += k.x;
        }
        if (FT_Load_Glyph(face, g, FT_LOAD_RENDER))
            ag_font_fail("cannot render a glyph");
        FT_GlyphSlot slot = face->glyph;
        placed p{(int)(pen >> 6) + slot->bitmap_left, -slot->bitmap_top, (int)slot->bitmap.width,
                 (int)slot->bitmap.rows, {}};
        for (int r = 0; r < p.h; r++)
            for (int c = 0; c < p.w; c++)
                p.bits.push_back(slot->bitmap.buffer[r * slot->bitmap.pitch + c]);
        if (p.w && p.h) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x + p.w), y1 = std::max(y1, p.y + p.h);
        }
        glyphs.push_back(std::move(p));
        pen += slot->advance.x;
        prev = g;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (x1 < x0)
        return ag_alpha_make(1, 1);

    ag_alpha out = ag_alpha_make(x1 - x0 + 2 * pad, y1 - y0 + 2 * pad);
    for (const placed &p : glyphs)
        for (int r = 0; r < p.h; r++)
            for (int c = 0; c < p.w; c++) {
                float &a = out.a[(size_t)(p.y - y0 + pad + r) * out.w + (p.x - x0 + pad + c)];
                a = std::max(a, p.bits[(size_t)r * p.w + c] / 255.0f);
            }
    return out;
}
