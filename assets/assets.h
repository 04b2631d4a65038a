// The names of every built-in asset, declared from the one list.
#pragma once
#include "assets/asset.h"

extern "C" {
#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi) extern const asset_ref name;
#define VORTA_MESH(name, bytes) extern const asset_ref name;
#define VORTA_ANIM(name, frames) extern const asset_ref name;
#define VORTA_MODULE(name) extern const asset_mut name;
#include "assets/asset_list.h"
}
