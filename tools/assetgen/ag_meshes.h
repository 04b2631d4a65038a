// The 3DS files and frame animations of the show, one generator for each of the asset list:
// ag_<asset name>() returns the stored file.
#pragma once
#include "tools/assetgen/ag_bytes.h"

#define VORTA_MESH(name, bytes) ag_bytes ag_##name();
#define VORTA_ANIM(name, frames) ag_bytes ag_##name();
#include "assets/asset_list.h"
