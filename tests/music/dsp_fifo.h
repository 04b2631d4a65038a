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
// How the device answers SNDCTL_DSP_GETODELAY; unset, the call goes to the file and fails
// (ENOTTY) as on a device that knows no such call. Set, the device is a card: fstat calls it a
// character device even when it is the FIFO, which the program would otherwise ask FIONREAD.
//   fifo       the bytes waiting in the FIFO, which are what the card holds and has not played
//   fifo_plus:N   the bytes waiting in the FIFO and N more: a card that counts a latency of its
//              own (a plugin's, a wireless link's)
//   fifo_creep:N  the bytes waiting in the FIFO and a latency that grows by N bytes a second
//              from the first write (an adaptive link's, a sound server's after underruns)
//   fifo_0_at:MS  the same as fifo, but 0 once, at the first ask MS milliseconds or more after the
//              first write (a driver that answers wrong once)
//   clock:R    a card with a clock and a buffer without end: what was written since the
//              first write, less what R bytes a second have played since, and never below 0
//   nothing    the call succeeds and writes nothing back
//   fail       the call fails (EINVAL)
//   N          always N (0 as ALSA's null device, -1, 100000000)
constexpr const char *dsp_fifo_odelay_var = "MUSIC_DSP_ODELAY";
// Formats (AFMT_ values) and SNDCTL_DSP_STEREO values the device grants for every asked one,
// the format query included; unset, the calls fail as the rest.
constexpr const char *dsp_fifo_format_var = "MUSIC_DSP_FORMAT";
constexpr const char *dsp_fifo_stereo_var = "MUSIC_DSP_STEREO";
// Set: "/dev/dsp" is one end of a socket pair whose other end a thread of the opening process
// copies into the FIFO, as PulseAudio's OSS wrapper does within the program: when that process
// ends, a write to the device fails. "1" keeps the system's socket buffer, which holds seconds
// of sound; a larger number is the send buffer's size in bytes (the kernel doubles it).
// SIGUSR1 to the opening process then takes the other side away and ends the process 50 ms later;
// SIGUSR2 takes it away and lets the process go on.
constexpr const char *dsp_fifo_socket_var = "MUSIC_DSP_SOCKET";
// A number of bytes: a layer before the FIFO gathers the writes into whole periods of that many
// bytes and hands the FIFO each when it is whole, blocking while the FIFO has no room for it, as
// the kernel's OSS layer hands a card; what it gathers is in no answer. SNDCTL_DSP_GETOSPACE
// then says two fragments of that size.
constexpr const char *dsp_fifo_gather_var = "MUSIC_DSP_GATHER";
// A file: the device is a card that drops what it holds at SNDCTL_DSP_RESET. Each reset takes
// out what the FIFO holds, unplayed, and adds a line to the file with the number of bytes it
// dropped. Unset, the call goes to the FIFO and fails as the rest, and the card plays on.
constexpr const char *dsp_fifo_resets_var = "MUSIC_DSP_RESETS";
// Exported by the interposer so a test can tell that it is preloaded.
constexpr const char *dsp_fifo_marker = "dsp_fifo_loaded";
