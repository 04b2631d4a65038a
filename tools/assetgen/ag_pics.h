// Every picture generator, one for each picture of the asset list: ag_<asset name>() returns
// the finished picture, indices and palette. Wipe masks hold the level at which a pixel
// switches.
#pragma once
#include "tools/assetgen/ag_picture.h"

#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi) ag_picture ag_##name();
#include "assets/asset_list.h"
