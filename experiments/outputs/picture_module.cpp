// SPDX-License-Identifier: MIT
#include "experiments/outputs/picture_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace quillmere::experiments {
namespace {

namespace fs = std::filesystem;

struct Loaded {
  PictureModule module;
  bool found = false;
  std::string why;
};

#if QUILLMERE_HAS_PICTURES

// The file that holds this code: the runner, or a library that links it.
// Empty unless its path is absolute (a program's may be its bare name).
fs::path ThisCodesFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&LoadPictureModule), &info) == 0 || info.dli_fname == nullptr) return {};
  const fs::path file(info.dli_fname);
  return file.is_absolute() ? file : fs::path();
}

// Beside the file that holds this code (the runner, or the Python module
// installed with the image support beside it), beside the running program,
// where an installation of the runner puts it, and where this build made it.
std::vector<fs::path> Candidates() {
  std::vector<fs::path> paths;
  if (const fs::path code = ThisCodesFile(); !code.empty())
    paths.push_back(code.parent_path() / QUILLMERE_PICTURES_FILE);
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    paths.push_back(self.parent_path() / QUILLMERE_PICTURES_FILE);
    paths.push_back(self.parent_path() / QUILLMERE_PICTURES_FROM_BIN / QUILLMERE_PICTURES_FILE);
  }
  paths.emplace_back(QUILLMERE_PICTURES_BUILT);
  return paths;
}

Loaded Load() {
  std::string firstError;
  for (const fs::path& path : Candidates()) {
    std::error_code ec;
    if (!fs::exists(path, ec)) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      if (firstError.empty()) firstError = dlerror();
      continue;
    }
    const auto version = reinterpret_cast<int (*)()>(dlsym(module, kPictureModuleVersionSymbol));
    PictureModule entries;
    entries.makePictures = reinterpret_cast<MakeRunPictures>(dlsym(module, kMakeRunPicturesSymbol));
    entries.makeMovie = reinterpret_cast<MakeRunMovie>(dlsym(module, kMakeRunMovieSymbol));
    entries.canEncodeMovie = reinterpret_cast<CanEncodeMovie>(dlsym(module, kCanEncodeMovieSymbol));
    if (version == nullptr || version() != kPictureModuleVersion || entries.makePictures == nullptr ||
        entries.makeMovie == nullptr || entries.canEncodeMovie == nullptr) {
      if (firstError.empty()) firstError = path.string() + " is not this runner's image support";
      continue;
    }
    return {entries, true, {}};
  }
  if (firstError.empty()) firstError = std::string("the image support (") + QUILLMERE_PICTURES_FILE + ") is missing";
  return {{}, false, "cannot load the image support: " + firstError};
}

#else

Loaded Load() { return {{}, false, "this build has no image support (it was built without Qt)"}; }

#endif

}  // namespace

const PictureModule* LoadPictureModule(std::string& why) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Load(); });
  why = loaded.why;
  return loaded.found ? &loaded.module : nullptr;
}

}  // namespace quillmere::experiments
