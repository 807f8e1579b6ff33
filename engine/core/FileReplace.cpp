/*
 * Writes the new contents beside the target and renames them into place, reporting the first
 * failing step as text. The steps up to the rename go through FileCalls; the clean-up and the
 * folder sync call the system directly.
 */
#include "engine/core/FileReplace.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<std::string> ReplaceFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode,
                                       FileCalls* calls) {
    FileCalls system;
    FileCalls& io = calls ? *calls : system;
    std::filesystem::path temp = file;
    // Appends to the file name, so "a/b.txt" gives "a/b.txt.tmp" in the same folder, and the
    // rename stays within one file system.
    temp += ".tmp";
    auto failed = [&](const std::filesystem::path& what) {
        // Saved first because unlink may overwrite errno. For the same reason callers run this
        // before closing fd.
        const int why = errno;
        ::unlink(temp.c_str());
        return "cannot write " + what.string() + ": " + std::strerror(why);
    };
    const int fd = io.Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return "cannot write " + temp.string() + ": " + std::strerror(errno);
    // A write may take only part: if 6 of 10 bytes go, the next starts at 6 with 4 left.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = io.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the message.
            if (n == 0) errno = EIO;
            std::string error = failed(temp);
            io.Close(fd);
            return error;
        }
        done += static_cast<size_t>(n);
    }
    if (io.Sync(fd) != 0) {
        std::string error = failed(temp);
        io.Close(fd);
        return error;
    }
    if (io.Close(fd) != 0) return failed(temp);
    if (io.Rename(temp.c_str(), file.c_str()) != 0) return failed(file);
    // The rename itself lasts once the folder's entry is on disk; a folder that cannot be synced
    // still holds the new file.
    if (const int dir =
            ::open(file.has_parent_path() ? file.parent_path().c_str() : ".", O_RDONLY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace engine
