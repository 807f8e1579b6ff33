/*
 * Makes sure at startup that the data directory exists and can really keep a file, by writing and
 * syncing one byte.
 */
#include "server/game/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tumbleroo::server {

bool PrepareDataDirectory(const std::filesystem::path& directory, std::string& error) {
    std::error_code ec;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        error = "data directory " + directory.string() + " cannot be created: " + ec.message();
        return false;
    }
    const std::filesystem::path probe = directory / ".write-test";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const char byte = 0;
    const bool ok = fd >= 0 && ::write(fd, &byte, 1) == 1 && ::fsync(fd) == 0;
    // Saved at once, because close and unlink below may overwrite errno and hide the reason for
    // the failure.
    const int why = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(probe.c_str());
    if (!ok) {
        error = "data directory " + directory.string() + " is not writable: " + std::strerror(why);
        return false;
    }
    return true;
}

}  // namespace tumbleroo::server
