// A person in a dark suit lying on a tiled blue floor, rolled about the body's long axis: a
// distance-field scene for the sphere tracer.
#pragma once
#include "tools/assetgen/ag_march.h"

// Pose: roll angle in radians (0: face up; positive turns the chest toward +z) and the place
// of the body's axis on the floor (x of the hips, z); the height follows from the roll.
void ag_suit_pose(float roll, float x, float z);
// Height of the body's axis above the floor for a roll angle: the torso's cross-section
// resting on the floor.
float ag_suit_height(float roll);
// The scene with the current pose: floor, figure, light from the upper left front.
ag_scene ag_suit_scene();
