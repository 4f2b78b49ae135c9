#pragma once
// The picture viewer of the main window. TFormMain inherits it.
#include "platform/LazyDialog.h"

class TPreview;

struct ViewerState {
  LazyDialog<TPreview> Preview;        // "Просмотр": created once, not modal
};
