// SPDX-License-Identifier: MIT
#pragma once
// The interface this module implements, as the experiments library that
// loads it declares it (experiments/outputs/picture_module.h), under this folder's names.

#include "experiments/outputs/picture_module.h"

namespace quillmere::pictures {

using experiments::ExtensionOf;
using experiments::kPictureModuleVersion;
using experiments::MovieFormat;
using experiments::MovieRequest;
using experiments::Picture;
using experiments::RunMovie;
using experiments::RunPictures;

}  // namespace quillmere::pictures
