// SPDX-License-Identifier: MIT
#pragma once
// An advisory lock (flock) on the file .sweep.lock inside an output folder,
// so that two processes never write one folder at once (a requeued cluster
// task whose old instance still runs, two sweeps started by mistake). The
// system releases the lock when the process ends, however it ends, so a
// killed job never leaves a stale lock behind. The lock file stays (empty):
// removing it while another process waits for it would let two in.

#include <filesystem>
#include <string>

namespace quillmere::experiments {

inline constexpr const char* kLockFileName = ".sweep.lock";

enum class LockOutcome { kLocked, kBusy, kFailed };

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // For the one process that writes the folder: creates the folder and its
  // lock file when missing, and locks exclusively without waiting. kBusy when
  // another process holds the lock; the complaint names the folder either way.
  LockOutcome LockForWriting(const std::filesystem::path& dir, std::string& complaint);

  // For a process that only reads the folder: a shared lock, so that it never
  // reads tables that a sweep is still writing. A folder without a lock file
  // (written by an older version), or with one this user may not read, is
  // read unlocked.
  LockOutcome LockForReading(const std::filesystem::path& dir, std::string& complaint);

 private:
  LockOutcome Lock(const std::filesystem::path& dir, int operation, std::string& complaint);

  int fd_ = -1;
};

}  // namespace quillmere::experiments
