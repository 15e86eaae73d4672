// A new room that stands on no floor yet: refused until it is placed.
#include "platform/gadgets/gadget.h"
