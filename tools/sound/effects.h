#pragma once

#include "synth.h"

/// The game's six sound effects, each a mono buffer at kRate. The battle's five differ in pitch,
/// length and onset so that a player tells them apart without looking.
namespace sound {

Samples buttonClick();      ///< short dry tick of a switch
Samples playerFire();       ///< deep cannon thump with a crack, a slightly rounded onset
Samples enemyFire();        ///< higher, thinner and shorter shot with an instant onset
Samples nonFatalHit();      ///< metallic clang of a shell glancing off armour, ringing on
Samples enemyExplosion();   ///< an explosion with rumble and crackle that swells in
Samples playerExplosion();  ///< a slower-swelling, longer, deeper explosion (also the barrel)

}  // namespace sound
