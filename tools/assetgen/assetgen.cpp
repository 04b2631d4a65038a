// Writes every built-in picture, mesh and animation into a folder, one file per asset.
// Usage: assetgen OUTDIR FONTDIR (FONTDIR holds the DejaVu TrueType fonts; OUTDIR is made
// when missing).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_pics.h"

namespace {

struct ag_picture_entry {
    const char *name;
    ag_picture (*make)();
};

struct ag_file_entry {
    const char *name;
    ag_bytes (*make)();
};

// Every picture by asset name; each is stored as an IFF "PBM " file.
const ag_picture_entry ag_picture_table[] = {
#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi) {#name, ag_##name},
#include "assets/asset_list.h"
};

// The 3DS files and the frame animations, stored as they are made.
const ag_file_entry ag_file_table[] = {
#define VORTA_MESH(name, bytes) {#name, ag_##name},
#define VORTA_ANIM(name, frames) {#name, ag_##name},
#include "assets/asset_list.h"
};

bool ag_store(const std::string &dir, const char *name, const ag_bytes &b)
{
    std::string path = dir + "/" + name + ".bin";
    if (ag_write_file(path, b))
        return true;
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTDIR FONTDIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    ag_font_dir(argv[2]);
    for (const ag_picture_entry &e : ag_picture_table) {
        ag_picture p = e.make();
        if (!ag_store(argv[1], e.name, ag_iff_write(p)))
            return 1;
    }
    for (const ag_file_entry &e : ag_file_table)
        if (!ag_store(argv[1], e.name, e.make()))
            return 1;
    return 0;
}
