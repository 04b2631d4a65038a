// The names of every built-in asset.
#pragma once
#include "assets/asset.h"

extern "C" {
extern const asset_ref pic_opening, pic_title, pic_credits, pic_final;
extern const asset_ref pic_wipe1, pic_wipe2, pic_wipe3, pic_wipe5, pic_wipe6;
extern const asset_ref pic_curtain, pic_balls_bg, pic_balls_tex, pic_balls_overlay;
extern const asset_ref pic_sprite, pic_sprite_bg, pic_sprite_bouncer, pic_vortex;
extern const asset_ref pic_fire_blob, pic_orbit_envmap, pic_orbit_overlay, pic_shadow_pal;
extern const asset_ref pic_lattice_overlay, pic_envmap, pic_bounce_bg1, pic_bounce_bg2;
extern const asset_ref pic_bounce_back, pic_bounce_front;
extern const asset_ref mesh_bounce_ball, mesh_bounce_hopper, mesh_shadow_receiver;
extern const asset_ref mesh_shadow_caster, mesh_box, mesh_lattice, mesh_orbit;
extern const asset_ref anim_orbit_bg, anim_curtain;
extern const asset_mut mod_music;
}
