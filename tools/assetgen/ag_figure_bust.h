// Head and shoulders of the man in the suit, facing the viewer a little to one side: a
// distance-field scene for the sphere tracer (head about 1 unit tall, centred on the origin).
#pragma once
#include "tools/assetgen/ag_march.h"

// The scene with a backdrop colour behind the bust (the sky of the tracer).
ag_scene ag_bust_scene(ag_col backdrop);
