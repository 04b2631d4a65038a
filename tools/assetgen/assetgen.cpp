// Writes every built-in picture, mesh and animation into a folder, one file per asset.
// Usage: assetgen OUTDIR FONTDIR (FONTDIR holds the DejaVu TrueType fonts; OUTDIR is made
// when missing). A run that fails leaves OUTDIR as it found it: the files are written under
// temporary names and take their own only when every one was written.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/filewrite/file_write.h"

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

file_run ag_run;

// Runs at every exit, also one from deep inside the lettering when a font fails: what a run
// that did not finish has made goes again.
void ag_undo_run()
{
    file_run_undo(ag_run);
}

bool ag_store(const std::string &dir, const char *name, const ag_bytes &b)
{
    std::string path = dir + "/" + name + ".bin";
    if (file_run_write_aside(ag_run, path, b.data(), b.size()))
        return true;
    file_run_fail(ag_run, "assetgen", path, errno);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTDIR FONTDIR\n");
        return 2;
    }
    if (!ag_font_dir(argv[2])) {
        std::fprintf(stderr, "assetgen: cannot load the fonts from %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    std::atexit(ag_undo_run);
    if (std::error_code ec = file_run_make_dirs(ag_run, argv[1])) {
        std::fprintf(stderr, "assetgen: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    for (const ag_picture_entry &e : ag_picture_table) {
        ag_picture p = e.make();
        if (!ag_store(argv[1], e.name, ag_iff_write(p)))
            return 1;
    }
    for (const ag_file_entry &e : ag_file_table)
        if (!ag_store(argv[1], e.name, e.make()))
            return 1;
    std::string failed;
    if (!file_run_finish(ag_run, &failed))
        return file_run_fail(ag_run, "assetgen", failed, errno);
    return 0;
}
