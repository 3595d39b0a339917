// The drawing state that the device layer sets and the PIC writer reads: the character cell
// and the current drawing window.
#include "gfx/draw_state.h"

int16_t CharWidth = 0;
int16_t CharHeight = 0;
ViewportRect Viewport;
