// SPDX-License-Identifier: MIT
#include "experiments/files/file_output.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "experiments/files/append_file.h"

namespace quillmere::experiments {
namespace {

// Writes files under a temporary name and renames them into place, or writes directly where the
// path is a device, pipe or link. WorkingPath makes that choice for callers that write in steps
// and end with Publish or Discard, while WriteWholeFile runs the whole sequence itself. The check
// uses lstat, so a symbolic link is judged as itself and not by its target, and a missing path
// takes the temporary route.
bool IsNotRegularFile(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

int WriteInto(AppendFile& file, std::string_view content, bool sync) {
  // Stops at the first step that fails, whose error number the file keeps.
  if (file.Append(content) && (!sync || file.Sync()) && file.Close()) return 0;
  return file.ErrorNumber();
}

}  // namespace

std::string SystemReason(int errnum) { return std::generic_category().message(errnum); }

std::string CannotWrite(const std::string& path, int errnum) {
  return "cannot write '" + path + "': " + SystemReason(errnum);
}

std::string WorkingPath(const std::string& path) { return IsNotRegularFile(path) ? path : path + ".tmp"; }

bool Publish(const std::string& working, const std::string& path, std::string& failure) {
  // Equal names mean the content was written directly, so nothing is left to rename.
  if (working == path) return true;
  if (RenameOver(working, path, failure)) return true;
  ::unlink(working.c_str());
  return false;
}

void Discard(const std::string& working, const std::string& path) {
  if (working != path) ::unlink(working.c_str());
}

int WriteWholeFile(const std::string& path, std::string_view content, bool sync) {
  AppendFile file;
  // No sync here, since fsync fails on pipes and many devices.
  if (IsNotRegularFile(path)) return file.OpenEmpty(path) ? WriteInto(file, content, false) : file.ErrorNumber();
  const std::string temporary = WorkingPath(path);
  int errnum = file.OpenEmpty(temporary) ? WriteInto(file, content, sync) : file.ErrorNumber();
  // Renamed only after a successful close; errno is saved before unlink can change it.
  if (errnum == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) errnum = errno;
  if (errnum != 0) ::unlink(temporary.c_str());
  return errnum;
}

bool WriteWholeFile(const std::string& path, std::string_view content, bool sync, std::string& failure) {
  const int errnum = WriteWholeFile(path, content, sync);
  if (errnum != 0) failure = CannotWrite(path, errnum);
  return errnum == 0;
}

bool RenameOver(const std::string& from, const std::string& to, std::string& failure) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  failure = CannotWrite(to, errno);
  return false;
}

bool TruncateFile(const std::string& path, std::uint64_t size, std::string& failure) {
  // A size beyond the current end would lengthen the file with zero bytes.
  if (::truncate(path.c_str(), static_cast<off_t>(size)) == 0) return true;
  failure = CannotWrite(path, errno);
  return false;
}

}  // namespace quillmere::experiments
