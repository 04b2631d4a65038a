// The variable that the /dev/dsp interposer of the device tests reads.
#pragma once

// Path that "/dev/dsp" opens instead, normally a FIFO the test reads.
constexpr const char *dsp_fifo_var = "MUSIC_DSP_FIFO";
// Exported by the interposer so a test can tell that it is preloaded.
constexpr const char *dsp_fifo_marker = "dsp_fifo_loaded";
