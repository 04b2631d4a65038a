// Every picture generator: each returns the finished picture, indices and palette.
#pragma once
#include "tools/assetgen/ag_picture.h"

ag_picture ag_pic_opening();
ag_picture ag_pic_title();
ag_picture ag_pic_credits();
ag_picture ag_pic_final();

// Wipe masks: byte = level at which the pixel switches.
ag_picture ag_pic_wipe1();
ag_picture ag_pic_wipe2();
ag_picture ag_pic_wipe3();
ag_picture ag_pic_wipe5();
ag_picture ag_pic_wipe6();

// Stand-ins of the right size and index rules for the pictures of the other effects.
ag_picture ag_pic_curtain();
ag_picture ag_pic_balls_bg();
ag_picture ag_pic_balls_tex();
ag_picture ag_pic_balls_overlay();
ag_picture ag_pic_sprite();
ag_picture ag_pic_sprite_bg();
ag_picture ag_pic_sprite_bouncer();
ag_picture ag_pic_vortex();
ag_picture ag_pic_fire_blob();
ag_picture ag_pic_orbit_envmap();
ag_picture ag_pic_orbit_overlay();
ag_picture ag_pic_shadow_pal();
ag_picture ag_pic_lattice_overlay();
ag_picture ag_pic_envmap();
ag_picture ag_pic_bounce_bg1();
ag_picture ag_pic_bounce_bg2();
ag_picture ag_pic_bounce_back();
ag_picture ag_pic_bounce_front();
