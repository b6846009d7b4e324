#pragma once

#include "synth.h"

/// The game's six sound effects, each a mono buffer at kRate.
namespace sound {

Samples buttonClick();      ///< short dry tick of a switch
Samples playerFire();       ///< deep cannon thump with a sharp crack
Samples enemyFire();        ///< higher, thinner cannon shot, told apart from the player's
Samples nonFatalHit();      ///< metallic clang of a shell glancing off armour
Samples enemyExplosion();   ///< an explosion with rumble and crackle
Samples playerExplosion();  ///< a bigger, longer, deeper explosion (also the barrel)

}  // namespace sound
