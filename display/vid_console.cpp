// Console display back-end. Stand-in until the console mode sets land: asks the mode
// question, shows nothing and reads Esc from standard input.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "display/vid.h"

int32_t vid_install(int32_t)
{
    vid_blitter = vid_blit_none;
    return 0;
}

int32_t vid_init()
{
    return 1;
}

int32_t vid_open(int32_t, int32_t, int32_t, int32_t)
{
    std::puts("Please select display mode:");
    std::fflush(stdout);
    char line[80];
    if (!std::fgets(line, sizeof line, stdin))
        line[0] = 0;
    if (line[0] == 27)
        return 0;
    vid_install(0);
    return 1;
}

void vid_show(const uint32_t *frame)
{
    vid_blit(nullptr, frame, 76800);
}

int32_t vid_esc_pressed()
{
    int flags = fcntl(0, F_GETFL);
    fcntl(0, F_SETFL, flags | O_NONBLOCK);
    unsigned char c;
    int32_t esc = 0;
    while (read(0, &c, 1) == 1)
        if (c == 27)
            esc = 1;
    fcntl(0, F_SETFL, flags);
    return esc;
}

void vid_restore()
{
}

void vid_close()
{
}
