#pragma once
// DataFolderLock: one running game per data folder. Two copies writing one
// preference file would each overwrite the other's saves without a word, so
// the host takes this lock before it opens anything in the folder and holds
// it for the whole run. The lock is an advisory flock on the file "lock" in
// the folder, kept open by the holder; the kernel drops it when the process
// ends, however it ends, so a crash never leaves a stale lock behind. The
// file itself is never deleted (deleting a lock file lets two holders in).
//
// A folder that cannot be written (read-only) gets no lock file: nothing can
// be saved there, so there is nothing two copies could overwrite.

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Result {
        Held,      // this process holds the folder
        InUse,     // another process holds it
        ReadOnly,  // the folder cannot be written; no lock needed or possible
        Failed,    // the lock file could not be made for another reason
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Tries to take the lock on `folder`, which must exist. Never blocks.
    // `why` receives the system's reason for ReadOnly and Failed.
    Result Acquire(const std::filesystem::path& folder, std::string* why = nullptr);
    void Release();
    bool held() const { return fd_ >= 0; }

    // The lock file's name in the folder.
    static constexpr const char* kFileName = "lock";

private:
    int fd_ = -1;
};

}  // namespace engine
