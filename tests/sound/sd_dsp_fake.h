// What the fake /dev/dsp library reads from the environment and writes to its log.
#pragma once

// Path of the log file: one line per call that reached the fake device.
//   open <flags>          ioctl <request> <value>          write <count> <hex bytes>          close
constexpr const char *sd_fake_log_var = "SD_FAKE_DSP_LOG";
// When set, opening "/dev/dsp" fails with ENOENT.
constexpr const char *sd_fake_missing_var = "SD_FAKE_DSP_MISSING";
// A rate that the device grants for any asked SNDCTL_DSP_SPEED (written back into the
// argument); unset, the argument keeps the asked rate, as on a device that grants it.
constexpr const char *sd_fake_rate_var = "SD_FAKE_DSP_RATE";
// A format (AFMT_ value) that the device grants for any SNDCTL_DSP_SETFMT, the query
// AFMT_QUERY included; unset, the argument keeps the asked format (the query gets 0 back).
constexpr const char *sd_fake_format_var = "SD_FAKE_DSP_FORMAT";
// A SNDCTL_DSP_STEREO value the device grants whatever was asked; unset, it keeps the asked one.
constexpr const char *sd_fake_stereo_var = "SD_FAKE_DSP_STEREO";
// Exported by the fake library so a test can tell that it is preloaded.
constexpr const char *sd_fake_marker = "sd_fake_dsp_loaded";
