// Writes every built-in picture, mesh and animation into a folder, one file per asset.
// Usage: assetgen OUTDIR FONTDIR (FONTDIR holds the DejaVu TrueType fonts).
#include <cstdio>
#include <string>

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
    {"pic_opening", ag_pic_opening},
    {"pic_title", ag_pic_title},
    {"pic_credits", ag_pic_credits},
    {"pic_final", ag_pic_final},
    {"pic_wipe1", ag_pic_wipe1},
    {"pic_wipe2", ag_pic_wipe2},
    {"pic_wipe3", ag_pic_wipe3},
    {"pic_wipe5", ag_pic_wipe5},
    {"pic_wipe6", ag_pic_wipe6},
    {"pic_curtain", ag_pic_curtain},
    {"pic_balls_bg", ag_pic_balls_bg},
    {"pic_balls_tex", ag_pic_balls_tex},
    {"pic_balls_overlay", ag_pic_balls_overlay},
    {"pic_sprite", ag_pic_sprite},
    {"pic_sprite_bg", ag_pic_sprite_bg},
    {"pic_sprite_bouncer", ag_pic_sprite_bouncer},
    {"pic_vortex", ag_pic_vortex},
    {"pic_fire_blob", ag_pic_fire_blob},
    {"pic_orbit_envmap", ag_pic_orbit_envmap},
    {"pic_orbit_overlay", ag_pic_orbit_overlay},
    {"pic_shadow_pal", ag_pic_shadow_pal},
    {"pic_lattice_overlay", ag_pic_lattice_overlay},
    {"pic_envmap", ag_pic_envmap},
    {"pic_bounce_bg1", ag_pic_bounce_bg1},
    {"pic_bounce_bg2", ag_pic_bounce_bg2},
    {"pic_bounce_back", ag_pic_bounce_back},
    {"pic_bounce_front", ag_pic_bounce_front},
};

// The 3DS files and the frame animations, stored as they are made.
const ag_file_entry ag_file_table[] = {
    {"mesh_bounce_ball", ag_mesh_bounce_ball},
    {"mesh_bounce_hopper", ag_mesh_bounce_hopper},
    {"mesh_shadow_receiver", ag_mesh_shadow_receiver},
    {"mesh_shadow_caster", ag_mesh_shadow_caster},
    {"mesh_box", ag_mesh_box},
    {"mesh_lattice", ag_mesh_lattice},
    {"mesh_orbit", ag_mesh_orbit},
    {"anim_orbit_bg", ag_anim_orbit_bg},
    {"anim_curtain", ag_anim_curtain},
};

bool ag_store(const std::string &dir, const char *name, const ag_bytes &b)
{
    std::string path = dir + "/" + name + ".bin";
    if (ag_write_file(path, b))
        return true;
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTDIR FONTDIR\n");
        return 2;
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
