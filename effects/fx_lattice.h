// Lattice effect: a camera flown along a keyframed closed path through a 7 x 7 x 7 lattice of
// environment-mapped cells, past a row of swinging boxes, with an overlay at the right edge.
#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/asset.h"
#include "engine3d/kf_camera.h"
#include "engine3d/scene.h"

extern scene fx_lattice_scene;
extern kf_camera_track fx_lattice_track;
extern texture *fx_lattice_textures[3];
extern uint32_t *fx_lattice_overlay;
extern uint8_t *fx_lattice_overlay_mask;
extern uint8_t *fx_lattice_render;

// Where the set-up reads the cell file and the box file, and how it allocates its own
// buffers: the built-in assets and malloc unless a test puts something else here.
extern const asset_ref *fx_lattice_cell_file;
extern const asset_ref *fx_lattice_box_file;
extern void *(*fx_lattice_alloc)(size_t bytes);

// 0 on success, -1 when a load, the normals or an allocation fails; the frame then draws black.
int32_t fx_lattice_init();
// One complete picture into frame for the absolute tick count t.
void fx_lattice_frame(uint32_t *frame, int32_t t);
void fx_lattice_free();
