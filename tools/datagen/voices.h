// The two demonstration bosses' spoken lines.
#pragma once

#include "dsp.h"

namespace datagen {

Samples carrierVoice();   // "bus.wav", the stage-2 carrier
Samples fortressVoice();  // "tobiru.wav", the final fortress

}  // namespace datagen
