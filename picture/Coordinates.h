#pragma once

// View <-> picture coordinates at a zoom factor (1.0 = 100 %); both truncate
// toward zero, so -1 at 300 % is picture pixel 0.
inline int ViewToPicture(int v, float zoomFactor) { return int(float(v) / zoomFactor); }
inline int PictureToView(int p, float zoomFactor) { return int(float(p) * zoomFactor); }
