// The palettes that the scene-based effects share: [0] the working palette of whichever is
// live (their 8-bit renders convert through it), [1] and [2] the bounce effect's texture
// palettes. Each effect fills what it reads during its own set-up.
#pragma once
#include <cstdint>

extern uint8_t fx_palettes[3][768];
