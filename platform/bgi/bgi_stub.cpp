// Placeholder until the graphics kernel lands: only the calls that take the screen back to text.
#include "platform/graphics.h"
#include "platform/vga.h"

void closegraph() { pc::vga_set_mode(pc::kModeText80x25); }
void restorecrtmode() { pc::vga_set_mode(pc::kModeText80x25); }
