// Writes every built-in picture, mesh and animation into a folder, one file per asset.
// Stand-in: each file holds only a tag until the real generators land.
#include <cstdio>
#include <string>

static const char *const names[] = {
    "pic_opening", "pic_title", "pic_credits", "pic_final",
    "pic_wipe1", "pic_wipe2", "pic_wipe3", "pic_wipe5", "pic_wipe6",
    "pic_curtain", "pic_balls_bg", "pic_balls_tex", "pic_balls_overlay",
    "pic_sprite", "pic_sprite_bg", "pic_sprite_bouncer", "pic_vortex",
    "pic_fire_blob", "pic_orbit_envmap", "pic_orbit_overlay", "pic_shadow_pal",
    "pic_lattice_overlay", "pic_envmap", "pic_bounce_bg1", "pic_bounce_bg2",
    "pic_bounce_back", "pic_bounce_front",
    "mesh_bounce_ball", "mesh_bounce_hopper", "mesh_shadow_receiver",
    "mesh_shadow_caster", "mesh_box", "mesh_lattice", "mesh_orbit",
    "anim_orbit_bg", "anim_curtain",
};

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    for (const char *name : names) {
        std::string path = std::string(argv[1]) + "/" + name + ".bin";
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f || std::fputs("VSTD", f) < 0 || std::fclose(f) != 0) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
