// The one list of the built-in assets: the build embeds, the generator makes and the tests
// check exactly these. One line an asset, read by the X-macros below and, line by line, by
// assets/CMakeLists.txt (keep each entry on one line, starting with its macro).
//
// VORTA_PICTURE(name, width, height, colours, bytes, mask_lo, mask_hi)
//   colours: at most this many distinct pixel values; bytes: the stored size to stay near;
//   mask_lo..mask_hi: the value range of a wipe mask (-1, -1: not a mask).
// VORTA_MESH(name, bytes)          a 3DS file
// VORTA_ANIM(name, frames)         a frame animation of 160 x 120 frames
// VORTA_MODULE(name)               the tracker module, converted in place, so writable
#ifndef VORTA_PICTURE
#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi)
#endif
#ifndef VORTA_MESH
#define VORTA_MESH(name, bytes)
#endif
#ifndef VORTA_ANIM
#define VORTA_ANIM(name, frames)
#endif
#ifndef VORTA_MODULE
#define VORTA_MODULE(name)
#endif

VORTA_PICTURE(pic_opening, 320, 240, 256, 67480, -1, -1)
VORTA_PICTURE(pic_title, 320, 240, 256, 81744, -1, -1)
VORTA_PICTURE(pic_credits, 320, 240, 256, 47092, -1, -1)
VORTA_PICTURE(pic_final, 320, 240, 256, 69854, -1, -1)
VORTA_PICTURE(pic_wipe1, 320, 240, 44, 64358, 16, 239)
VORTA_PICTURE(pic_wipe2, 320, 240, 37, 64810, 23, 207)
VORTA_PICTURE(pic_wipe3, 320, 240, 42, 50512, 39, 251)
VORTA_PICTURE(pic_wipe5, 320, 240, 40, 32992, 39, 239)
VORTA_PICTURE(pic_wipe6, 320, 256, 45, 70586, 1, 231)
VORTA_PICTURE(pic_curtain, 320, 240, 255, 19958, -1, -1)
VORTA_PICTURE(pic_balls_bg, 320, 240, 221, 70178, -1, -1)
VORTA_PICTURE(pic_balls_tex, 320, 100, 131, 6940, -1, -1)
VORTA_PICTURE(pic_balls_overlay, 320, 240, 254, 12352, -1, -1)
VORTA_PICTURE(pic_sprite, 320, 240, 24, 19264, -1, -1)
VORTA_PICTURE(pic_sprite_bg, 320, 240, 30, 38608, -1, -1)
VORTA_PICTURE(pic_sprite_bouncer, 320, 240, 32, 14264, -1, -1)
VORTA_PICTURE(pic_vortex, 320, 240, 66, 38548, -1, -1)
VORTA_PICTURE(pic_fire_blob, 320, 200, 2, 2588, -1, -1)
VORTA_PICTURE(pic_orbit_envmap, 256, 256, 256, 43230, -1, -1)
VORTA_PICTURE(pic_orbit_overlay, 320, 240, 255, 13456, -1, -1)
VORTA_PICTURE(pic_shadow_pal, 320, 200, 128, 9270, -1, -1)
VORTA_PICTURE(pic_lattice_overlay, 320, 240, 102, 16198, -1, -1)
VORTA_PICTURE(pic_envmap, 320, 200, 15, 24394, -1, -1)
VORTA_PICTURE(pic_bounce_bg1, 320, 240, 255, 46916, -1, -1)
VORTA_PICTURE(pic_bounce_bg2, 320, 240, 253, 46884, -1, -1)
VORTA_PICTURE(pic_bounce_back, 320, 200, 8, 20162, -1, -1)
VORTA_PICTURE(pic_bounce_front, 320, 200, 56, 48082, -1, -1)
VORTA_MESH(mesh_bounce_ball, 20825)
VORTA_MESH(mesh_bounce_hopper, 7011)
VORTA_MESH(mesh_shadow_receiver, 13890)
VORTA_MESH(mesh_shadow_caster, 9751)
VORTA_MESH(mesh_box, 2265)
VORTA_MESH(mesh_lattice, 4082)
VORTA_MESH(mesh_orbit, 9221)
VORTA_ANIM(anim_orbit_bg, 51)
VORTA_ANIM(anim_curtain, 20)
VORTA_MODULE(mod_music)

#undef VORTA_PICTURE
#undef VORTA_MESH
#undef VORTA_ANIM
#undef VORTA_MODULE
