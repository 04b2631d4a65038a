// Table of the fixture xgraft that succeeds: "HEAD", input bytes 4 to 11, "TAIL".
#include "tests/xgraft/xt_fixture.h"
#include "xgraft/xg_patch.h"

const uint8_t sag[] = {0x30, 4, 0, 0, 0, 'H', 'E', 'A', 'D', 0x31, 4, 0, 0, 0, 8, 0, 0, 0,
                       0x30, 4, 0, 0, 0, 'T', 'A', 'I', 'L'};
const int32_t sag_size = sizeof sag;
const int32_t sag_input_size = xt_fixture_input_size;
const uint64_t sag_input_sum = xt_fixture_sum();
