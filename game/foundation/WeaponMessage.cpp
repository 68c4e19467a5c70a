// WeaponMessage is a plain record with implicit special members; compiling its header on its
// own here keeps it self-contained.
#include "game/foundation/WeaponMessage.h"
