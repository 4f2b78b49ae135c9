// The brush tool's mark, until the stencils and the brush are built: nothing
// is stamped. Their builder replaces this file.
#include "app/FormMain.h"

void TFormMain::StampBrushMark(int, int) {}
