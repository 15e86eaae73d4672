// A device that tells the host itself that the picture changed: refused.
#include "platform/host/host.h"
