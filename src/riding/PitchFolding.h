#pragma once

namespace TarvelScripts {

// A body's Euler x, read back in 0..360, folded to -180..180; negative is nose up.
float FoldPitch(float eulerX);

}  // namespace TarvelScripts
