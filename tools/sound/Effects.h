#pragma once
// The game's sound effects and short melodies, each a mono buffer at kRate.
#include "Synth.h"

namespace synth {

Mono buttonClick();
Mono roll(int variant);  // 0..3: "roll.ogg" .. "roll4.ogg"
Mono wheelFriction();    // one exact period of a seamless loop
Mono gemFix();
Mono gemExplode();
Mono specialGemExplode();
Mono skullStunt();
Mono bonus();
Mono coinThrow();
Mono coinPick();
Mono counterIncrease();
Mono readyGo();
Mono winMelody();
Mono loseMelody();
Mono gemBreak();
Mono fanfare();

}  // namespace synth
