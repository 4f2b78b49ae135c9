#include "drawing/engine/Supersampling.h"

QPoint SupersampledPoint(QPoint p) { return {int(float(p.x()) * kSuperSample), int(float(p.y()) * kSuperSample)}; }

QPoint SupersampledViewPoint(QPoint v, float zoomFactor) {
  return {int(float(v.x()) * kSuperSample / zoomFactor), int(float(v.y()) * kSuperSample / zoomFactor)};
}
