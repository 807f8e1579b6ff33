/*
 * Derives the machine's physical memory in whole megabytes from sysconf.
 */
#include "engine/platform/Device.h"

#include <unistd.h>

namespace engine {

Device::Device() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure; the size then stays 0.
    if (pages > 0 && pageSize > 0)
        systemMemoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace engine
