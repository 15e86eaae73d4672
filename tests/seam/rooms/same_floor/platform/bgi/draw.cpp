// The graphics kernel reaching into the sound output, a room of its own floor: refused.
#include "platform/audio/mixer.h"
