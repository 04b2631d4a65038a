// The 3DS files and frame animations of the show, as stand-ins of the right form.
#pragma once
#include "tools/assetgen/ag_bytes.h"

ag_bytes ag_mesh_bounce_ball();
ag_bytes ag_mesh_bounce_hopper();
ag_bytes ag_mesh_shadow_receiver();
ag_bytes ag_mesh_shadow_caster();
ag_bytes ag_mesh_box();
ag_bytes ag_mesh_lattice();
ag_bytes ag_mesh_orbit();

ag_bytes ag_anim_orbit_bg();
ag_bytes ag_anim_curtain();
