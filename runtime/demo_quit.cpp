// The one way out of the show: stop the music, give the display back, print and exit.
#include <cstdio>
#include <cstring>

#include "display/vid.h"
#include "music/music.h"
#include "runtime/demo.h"

void demo_quit(int32_t status, const char *text)
{
    // Status 0 is the show's own end: the last of the song is heard. Esc ends at once.
    music_stop(status == 0);
    vid_restore();
    vid_close();
    std::fwrite(text, 1, std::strlen(text), stdout);
    std::fputc('\n', stdout);
    demo_exit(status);
}
