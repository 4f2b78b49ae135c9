#pragma once
#include "picture/Colour.h"

// The colour with its luminance on the 0 to 240 hue-luminance-saturation
// scale shifted by `shift` (negative darker), kept within the scale; hue and
// saturation stay. The bevels of 3D rectangles are made with it.
Colour ShiftLuminance(Colour c, int shift);
