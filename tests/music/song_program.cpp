// The music alone, as the show runs and ends it, with a song of a few seconds: the device tests
// run it where the show's own end would come only after three minutes. It answers the
// sound-device menu from standard input, plays a sawtooth on one channel from row 32 on (one
// row a tick, 70 ticks a second) and ends as the show does: at the song's end, or when standard input brings
// "e", with the stop of the show's own end and status 0; when it brings Esc, with the stop of Esc
// and status 1. It prints "ending" as the stop begins and, after it, the ticks that were played.
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "music/music.h"
#include "tests/music/test_module.h"

namespace {

// The song's end: order 2, row 32. One row a tick, so the position never comes back to 0 before
// the stop, and the ticks played follow from the last position.
constexpr int32_t song_end_position = 232;
// The sawtooth begins at this row of the first order and plays on to the end: a sound server
// may miss the very first moments of a stream, which are silence then.
constexpr int song_note_row = 32;

std::vector<uint8_t> song_bytes()
{
    test_module m = tm_new(4, "M.K.", 1);
    tm_song(m, 3, 0, {0, 0, 0});
    tm_instrument(m, 1, 32, 0, 64, 0, 32);
    tm_effect(m, 0, 0, 0, 0xF, 1);
    tm_effect(m, 0, 0, 1, 0xF, 175);
    tm_note(m, 0, song_note_row, 2, 428, 1);
    return tm_bytes(m);
}

// 'e' or Esc from standard input, 0 when none has come within ms.
char song_key(int ms)
{
    pollfd in = {0, POLLIN, 0};
    char c = 0;
    if (poll(&in, 1, ms) == 1 && read(0, &c, 1) != 1)
        c = 0;
    return c == 'e' || c == '\x1b' ? c : 0;
}

void song_end(bool play_out)
{
    std::printf("ending\n");
    std::fflush(stdout);
    music_stop(play_out);
    int32_t position = music_get_position();
    std::printf("ticks %d\n", position / 100 * 64 + position % 100 + 1);
    std::fflush(stdout);
    std::exit(play_out ? 0 : 1);
}

} // namespace

int main()
{
    if (!music_select_device()) {
        std::printf("Sound device failure. Exiting.\n");
        return 1;
    }
    static std::vector<uint8_t> bytes = song_bytes();
    music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()});
    music_start(music_tick_hz);
    for (;;) {
        char key = song_key(2);
        if (key)
            song_end(key == 'e');
        if (music_get_position() >= song_end_position)
            song_end(true);
    }
}
