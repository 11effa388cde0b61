#include "platform/data/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder,
                                               std::string* why) {
    Release();
    const std::filesystem::path file = folder / kFileName;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        const int denied = errno;
        // A lock file left by a writable past still tells whether a copy that
        // can write (another user's) is running; flock needs no write access.
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (why) *why = std::strerror(denied);
            return Result::ReadOnly;
        }
    }
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return Result::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) return Result::InUse;
        if (why) *why = std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    // Closing drops the lock; the file stays for the next holder.
    close(fd_);
    fd_ = -1;
}

}  // namespace engine
