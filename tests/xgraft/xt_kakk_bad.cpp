// Table of the fixture xgraft that fails half-way: a literal, then a copy past the input's end.
#include "tests/xgraft/xt_fixture.h"
#include "xgraft/xg_patch.h"

const uint8_t sag[] = {0x30, 7, 0, 0, 0, 'p', 'a', 'r', 't', 'i', 'a', 'l', 0x31, 30, 0, 0, 0, 3, 0, 0, 0};
const int32_t sag_size = sizeof sag;
const int32_t sag_input_size = xt_fixture_input_size;
const uint64_t sag_input_sum = xt_fixture_sum();
