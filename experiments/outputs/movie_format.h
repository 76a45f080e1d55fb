// SPDX-License-Identifier: MIT
#pragma once
// The kinds of movie the runner writes, named by the file's extension. Shared
// by the runner (which checks the name before any run) and the picture
// module (which encodes), so it needs neither Qt nor FFmpeg.

#include <array>
#include <optional>
#include <string_view>

namespace quillmere::experiments {

enum class MovieFormat {
  kMp4,   // H.264 in yuv420p: plays in browsers and presentation software
  kWebm,  // VP9 in yuv420p: plays in browsers
  kGif,   // one palette for the movie, loops
  kMkv,   // FFV1 on the frames' own RGB: lossless, for analysis
};

inline constexpr int kMaxMovieFps = 60;

struct MovieFormatName {
  MovieFormat format;
  std::string_view extension;  // without the dot; also the --movie-format spelling
};

inline constexpr std::array<MovieFormatName, 4> kMovieFormats{{
    {MovieFormat::kMp4, "mp4"},
    {MovieFormat::kWebm, "webm"},
    {MovieFormat::kGif, "gif"},
    {MovieFormat::kMkv, "mkv"},
}};

inline constexpr std::string_view ExtensionOf(MovieFormat format) {
  for (const MovieFormatName& name : kMovieFormats) {
    if (name.format == format) return name.extension;
  }
  return {};
}

// The format of an extension (without the dot, in any case); nothing when it names none.
inline std::optional<MovieFormat> MovieFormatNamed(std::string_view extension) {
  for (const MovieFormatName& name : kMovieFormats) {
    bool same = extension.size() == name.extension.size();
    for (std::size_t i = 0; same && i < extension.size(); ++i) {
      const char c = extension[i];
      same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == name.extension[i];
    }
    if (same) return name.format;
  }
  return std::nullopt;
}

// The format a file name asks for by its extension; nothing when it names none.
inline std::optional<MovieFormat> MovieFormatOfPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return std::nullopt;
  return MovieFormatNamed(path.substr(dot + 1));
}

}  // namespace quillmere::experiments
