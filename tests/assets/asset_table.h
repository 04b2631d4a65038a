// The built-in pictures with their catalogue sizes, colour counts and stored sizes.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/assets.h"

struct picture_info {
    const char *name;
    const asset_ref *pic;
    int w, h;
    uint32_t listed_bytes; // stored size of the catalogue
    int colours;           // at most this many distinct pixel values
    int lo, hi;            // masks: the value range (-1: not a mask)
};

inline const picture_info picture_table[] = {
    {"pic_opening", &pic_opening, 320, 240, 67480, 256, -1, -1},
    {"pic_title", &pic_title, 320, 240, 81744, 256, -1, -1},
    {"pic_credits", &pic_credits, 320, 240, 47092, 256, -1, -1},
    {"pic_final", &pic_final, 320, 240, 69854, 256, -1, -1},
    {"pic_wipe1", &pic_wipe1, 320, 240, 64358, 44, 16, 239},
    {"pic_wipe2", &pic_wipe2, 320, 240, 64810, 37, 23, 207},
    {"pic_wipe3", &pic_wipe3, 320, 240, 50512, 42, 39, 251},
    {"pic_wipe5", &pic_wipe5, 320, 240, 32992, 40, 39, 239},
    {"pic_wipe6", &pic_wipe6, 320, 256, 70586, 45, 1, 231},
    {"pic_curtain", &pic_curtain, 320, 240, 19958, 255, -1, -1},
    {"pic_balls_bg", &pic_balls_bg, 320, 240, 70178, 221, -1, -1},
    {"pic_balls_tex", &pic_balls_tex, 320, 100, 6940, 131, -1, -1},
    {"pic_balls_overlay", &pic_balls_overlay, 320, 240, 12352, 254, -1, -1},
    {"pic_sprite", &pic_sprite, 320, 240, 19264, 24, -1, -1},
    {"pic_sprite_bg", &pic_sprite_bg, 320, 240, 38608, 30, -1, -1},
    {"pic_sprite_bouncer", &pic_sprite_bouncer, 320, 240, 14264, 32, -1, -1},
    {"pic_vortex", &pic_vortex, 320, 240, 38548, 66, -1, -1},
    {"pic_fire_blob", &pic_fire_blob, 320, 200, 2588, 2, -1, -1},
    {"pic_orbit_envmap", &pic_orbit_envmap, 256, 256, 43230, 256, -1, -1},
    {"pic_orbit_overlay", &pic_orbit_overlay, 320, 240, 13456, 255, -1, -1},
    {"pic_shadow_pal", &pic_shadow_pal, 320, 200, 9270, 128, -1, -1},
    {"pic_lattice_overlay", &pic_lattice_overlay, 320, 240, 16198, 102, -1, -1},
    {"pic_envmap", &pic_envmap, 320, 200, 24394, 15, -1, -1},
    {"pic_bounce_bg1", &pic_bounce_bg1, 320, 240, 46916, 255, -1, -1},
    {"pic_bounce_bg2", &pic_bounce_bg2, 320, 240, 46884, 253, -1, -1},
    {"pic_bounce_back", &pic_bounce_back, 320, 200, 20162, 8, -1, -1},
    {"pic_bounce_front", &pic_bounce_front, 320, 200, 48082, 56, -1, -1},
};

// Decoded indices and palette of a built-in picture.
struct decoded_picture {
    std::vector<uint8_t> pix;
    std::vector<uint8_t> palette;
};
