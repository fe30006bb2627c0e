/*
 * Maps angles above 180 to negative ones: 350 becomes -10, while 180 stays.
 */
#include "riding/PitchFolding.h"

namespace TarvelScripts {

float FoldPitch(float eulerX) { return eulerX > 180.0f ? eulerX - 360.0f : eulerX; }

}  // namespace TarvelScripts
