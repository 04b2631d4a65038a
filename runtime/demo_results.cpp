// The closing results text and the fatal start-up lines (ISO-8859-1 bytes as stored).
#include "runtime/demo.h"

const char demo_text_init_failed[] = "System init error. Exiting.";
const char demo_text_sound_failed[] = "Sound device failure. Exiting.";
const char demo_text_mode_failed[] = "Esc pressed or mode not found. Exiting.";

// Two competition tables of 39-column lines; the last line feed plus the one that printing
// adds leave an empty line at the end.
const char demo_results_text[] =
    " PC DEMO                         Points\n"
    "---------------------------------------\n"
    " 1.Velkor 5                       32768\n"
    "   Brakk\n"
    " 2.Lumipallo                         15\n"
    "   Kaamos\n"
    " 3.Tervasilta                        10\n"
    "   Routa\n"
    " 4.Hyperkuutio                        9\n"
    "   Sisu Design\n"
    " 5.Revontuli                          4\n"
    "   Pohjola\n"
    "\n"
    " AMIGA DEMO                      Points\n"
    "---------------------------------------\n"
    " 1.Kvasaari                       16384\n"
    "   Ukonilma\n"
    " 2.Moottoritie                       18\n"
    "   Pakina\n"
    " 3.Halla                              3\n"
    "   Tundra Crew\n"
    " 4.Tuulenpesa                         2\n"
    "   Myrsky\n";
