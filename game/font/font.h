// The bitmap font: fonts cut from marked bitmaps, drawing, measuring, centring and text input.
#pragma once
