// SPDX-License-Identifier: MIT
#include "app/runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <QDir>
#include <QFile>

namespace quillmere::app {
namespace {

// The user's name as the library's fallback spells it, or the number where the user has none.
std::string UserName() {
  const uid_t uid = ::geteuid();
  if (const passwd* entry = ::getpwuid(uid); entry != nullptr && entry->pw_name != nullptr) return entry->pw_name;
  return std::to_string(uid);
}

// The folder usable as a runtime folder: ours alone, made now or before.
bool IsPrivateFolder(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
         (status.st_mode & 0777) == 0700;
}

}  // namespace

void ProvideRuntimeFolder() {
  if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0') return;
  // The library's own fallback: the temporary folder's runtime-USER.
  const std::string folder = QFile::encodeName(QDir::tempPath()).toStdString() + "/runtime-" + UserName();
  ::mkdir(folder.c_str(), 0700);
  // Anything else there is left to the library, which then says what is wrong.
  if (IsPrivateFolder(folder)) ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace quillmere::app
