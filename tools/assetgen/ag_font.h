// Lettering: text rendered through FreeType from a TrueType font into a coverage map.
#pragma once
#include <string>

#include "tools/assetgen/ag_rgb.h"

// Font files are looked up in this folder (set once from the command line). False with errno
// set when the folder cannot be read.
bool ag_font_dir(const std::string &dir);
// The text's coverage, tightly cropped with a margin of pad pixels on every side; size is
// the em size in pixels. Failure to load the font ends the generator (with exit status 1).
ag_alpha ag_text(const char *font, const char *text, int size, int pad);
