#pragma once

#include "platform/UniqueHandle.h"

namespace gw {

// A Tahoma font of the given character height in pixels (without internal leading),
// the face every window of the launcher uses.
UniqueFont MakeTahoma(int characterHeight, bool bold = false, bool underline = false);

// A bitmap resource of this program by name, as a DIB section; empty when the
// resource does not exist, so a missing picture shows nothing.
UniqueBitmap LoadBitmapResource(const char* name);

}  // namespace gw
