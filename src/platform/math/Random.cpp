/*
 * Keeps the shared stream in a function-local static, built with seed 0 on first use.
 */
#include "platform/math/Random.h"

namespace engine {

RandomStream& Random::Stream() {
    static RandomStream stream(0);
    return stream;
}

}  // namespace engine
