#pragma once

namespace engine {

// Facts about the device the game adapts to. Read from the machine by default; tests set them.
struct Device {
    Device();
    int systemMemoryMB = 0;
    int qualityLevel = 0;
};

}  // namespace engine
