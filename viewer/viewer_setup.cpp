// The picture viewer: created once, on its first use, opened by the menu
// bar's "Просмотр".
#include "app/FormMain.h"
#include "viewer/TPreview.h"

void TFormMain::SetUpViewer() {
  Preview.BuildWith([this] { return new TPreview(this); });
  EnableCommand(N11, [this] { N11Click(); });
}

void TFormMain::N11Click() { Preview->OpenViewer(); }
