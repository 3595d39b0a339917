// The PC speaker and time: tones, delays, and the machine's clock.
#pragma once

#include <cstdint>

namespace pc {

void SpeakerTone(uint16_t hz);
void SpeakerOff();
void Delay(uint16_t ms);  // blocks on the host; never spins
uint64_t ClockMs();       // milliseconds since reset, as the host's clock runs

// Speaker off and the clock back at 0 (the host's clock as it is now).
void ResetSpeaker();

}  // namespace pc
