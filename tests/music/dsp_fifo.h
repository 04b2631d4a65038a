// The variables that the /dev/dsp interposer of the device tests reads.
#pragma once

// Path that "/dev/dsp" opens instead, normally a FIFO the test reads.
constexpr const char *dsp_fifo_var = "MUSIC_DSP_FIFO";
// An errno value: every write to the device fails with it.
constexpr const char *dsp_fifo_fail_var = "MUSIC_DSP_FAIL";
// Set: the device's descriptor is closed in every forked child, as an OSS wrapper may do.
constexpr const char *dsp_fifo_child_closes_var = "MUSIC_DSP_CHILD_CLOSES";
// A rate: the device grants it for every asked SNDCTL_DSP_SPEED.
constexpr const char *dsp_fifo_rate_var = "MUSIC_DSP_RATE";
// Set: the device answers SNDCTL_DSP_GETODELAY with the bytes waiting in the FIFO.
constexpr const char *dsp_fifo_odelay_var = "MUSIC_DSP_ODELAY";
// Exported by the interposer so a test can tell that it is preloaded.
constexpr const char *dsp_fifo_marker = "dsp_fifo_loaded";
