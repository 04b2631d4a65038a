// The input of the fixture builds of xgraft, and the fingerprint that their tables carry.
#pragma once
#include <cstdint>

constexpr char xt_fixture_input[] = "0123456789abcdefghijklmnopqrstuv";
constexpr int32_t xt_fixture_input_size = sizeof xt_fixture_input - 1;

constexpr uint64_t xt_fixture_sum()
{
    uint64_t h = 0xcbf29ce484222325u;
    for (int32_t i = 0; i < xt_fixture_input_size; i++)
        h = (h ^ (uint8_t)xt_fixture_input[i]) * 0x100000001b3u;
    return h;
}
