// The palette store shared by the scene-based effects.
#include "effects/fx_palettes.h"

uint8_t fx_palettes[3][768];
