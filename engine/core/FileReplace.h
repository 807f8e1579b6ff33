#pragma once
// Replacing a file whole: the bytes go to a sibling temporary file, which is written, synced and
// closed, each step checked, and only then renamed over the target. A failure at any step (a full
// disk shows at the write, the sync or the close) leaves the old file as it was.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The system calls a replacement makes, as one seam: tests fail any of them, as a full or read-only
// disk would. Each returns what the system call does and leaves errno set on failure.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
    virtual ssize_t Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
    virtual int Sync(int fd) { return ::fsync(fd); }
    virtual int Close(int fd) { return ::close(fd); }
    virtual int Rename(const char* from, const char* to) { return std::rename(from, to); }
};

// The error ("cannot write <path>: <system's reason>") when the file was not replaced. `calls`
// null: the system's own.
std::optional<std::string> ReplaceFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode,
                                       FileCalls* calls = nullptr);

}  // namespace engine
