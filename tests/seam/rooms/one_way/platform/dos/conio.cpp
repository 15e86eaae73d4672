// A service on the clock and the BIOS below it: kept.
#include "platform/dos/conio.h"

#include "platform/bios/bios_data.h"
#include "platform/clock/clock.h"
