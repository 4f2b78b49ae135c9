// The picture viewer: created once with the main window, opened by the
// menu bar's "Просмотр".
#include "app/FormMain.h"
#include "viewer/TPreview.h"

void TFormMain::SetUpViewer() {
  Preview = new TPreview(this);
  EnableCommand(N11, [this] { N11Click(); });
}

void TFormMain::N11Click() { Preview->OpenViewer(); }
