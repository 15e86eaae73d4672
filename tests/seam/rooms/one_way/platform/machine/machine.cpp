// The machine over the services it powers, the ground under them all: kept.
#include "platform/clock/clock.h"
#include "platform/dos/conio.h"
#include "platform/posix/process.h"
