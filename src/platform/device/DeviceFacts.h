#pragma once
// Facts about the machine that do not change while the game runs.
#include <string>

namespace engine {

struct DeviceFacts {
    int systemMemorySize = 0;      // Installed memory (MB); 0 = unknown
    int graphicsMemorySize = 0;    // Video memory (MB); 0 = unknown
    int processorCount = 1;        // Logical processors (at least 1)
    int refreshRate = 0;           // Display refresh rate (Hz); 0 = unknown
    float dpi = 0.0f;              // Display density (dots per inch); 0 = unknown
    std::string operatingSystem;   // Readable name and version, e.g. "Debian GNU/Linux 12 (bookworm)"
    std::string deviceModel;       // Maker and model, e.g. "LENOVO 20XW"
};

}  // namespace engine
