// SPDX-License-Identifier: MIT
#include "experiments/sweep/folder_lock.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "experiments/files/file_output.h"

namespace quillmere::experiments {

FolderLock::~FolderLock() {
  // Closing the descriptor gives up the lock. A moved-from object holds -1, so its destruction
  // does not end the lock that was handed on.
  if (fd_ >= 0) ::close(fd_);
}

LockOutcome FolderLock::LockForWriting(const std::filesystem::path& dir, std::string& complaint) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    complaint = CannotWrite(dir.string(), ec.value());
    return LockOutcome::kFailed;
  }
  const std::string path = (dir / kLockFileName).string();
  // O_CLOEXEC keeps a program started by this process from inheriting the descriptor, which would
  // hold the lock on after its owner had closed it.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    complaint = CannotWrite(path, errno);
    return LockOutcome::kFailed;
  }
  return Lock(dir, LOCK_EX, complaint);
}

LockOutcome FolderLock::LockForReading(const std::filesystem::path& dir, std::string& complaint) {
  const std::string path = (dir / kLockFileName).string();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) return Lock(dir, LOCK_SH, complaint);
  // Reported as locked although nothing is held: fd_ stays -1 and the destructor has nothing to
  // close.
  if (errno == ENOENT || errno == EACCES) return LockOutcome::kLocked;
  complaint = "cannot lock '" + path + "': " + SystemReason(errno);
  return LockOutcome::kFailed;
}

LockOutcome FolderLock::Lock(const std::filesystem::path& dir, int operation, std::string& complaint) {
  int result = 0;
  do {
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; only a call broken off by a signal
    // is tried again.
    result = ::flock(fd_, operation | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockOutcome::kLocked;
  // Saved before close, which may overwrite errno.
  const int errnum = errno;
  ::close(fd_);
  // Keeps the destructor from closing the same number again, which could by then belong to another
  // file.
  fd_ = -1;
  if (errnum == EWOULDBLOCK) {
    complaint = "'" + dir.string() + "' is in use by another process (a sweep or a merge); try again once it has ended";
    return LockOutcome::kBusy;
  }
  complaint = "cannot lock '" + (dir / kLockFileName).string() + "': " + SystemReason(errnum);
  return LockOutcome::kFailed;
}

}  // namespace quillmere::experiments
