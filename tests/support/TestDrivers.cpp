#include <cstdlib>

namespace nestguard {

namespace {

// Tests never open a real window or sound device: SDL's dummy drivers stand in, unless the
// person running the tests chose others.
const bool kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace

}  // namespace nestguard
