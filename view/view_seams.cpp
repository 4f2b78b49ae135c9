// The edge handles, until they are built: only the size text (status
// panel 3) follows the picture. The picture size commands replace this file.
#include "app/FormMain.h"
#include "platform/Controls.h"

void TFormMain::PlaceEdgeHandles() {
  StatusBar1->SetText(3, QStringLiteral("Размеры: %1 X %2").arg(pictureWidth).arg(pictureHeight));
}
