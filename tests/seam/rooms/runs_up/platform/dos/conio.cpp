// A service that reaches up to the machine for its configuration: refused.
#include "platform/machine/machine.h"
