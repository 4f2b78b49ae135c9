/*
 * Shows an icon file at five sizes and keeps the chosen one in chosenSize. One index, 0 to 4,
 * links the radio items, kSizes and previews. FormShow renders all five previews in advance, so
 * IcoSizeClick only brings one to the front and records its size.
 */
#include "fileio/TFormIco.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "formats/Icon.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"

TFormIco::TFormIco(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Иконка"));
  // A dialog border: a title and a close box, no sizing.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QHBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* stack = new QWidget(this);
  stack->setFixedSize(64, 64);
  for (ImageControl*& p : previews) {
    p = new ImageControl(stack);
    p->SetPicture(Bitmap(64, 64));
    p->FitToPicture();
    p->move(0, 0);
  }
  layout->addWidget(stack, 0, Qt::AlignTop);
  auto* right = new QVBoxLayout;
  IcoSize = new RadioGroup(QStringLiteral("Размер иконки"),
                           {QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32"), QStringLiteral("48"),
                            QStringLiteral("64")},
                           this);
  // Item 2 is kSizes[2] = 32, the initial chosenSize.
  IcoSize->SetItemIndex(2);
  right->addWidget(IcoSize);
  auto* ok = new QPushButton(QStringLiteral("ОК"), this);
  ok->setDefault(true);
  right->addWidget(ok);
  layout->addLayout(right);
  connect(IcoSize, &RadioGroup::clicked, this, [this] { IcoSizeClick(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Without this call the preview created last, the one for 64, would lie in front.
  IcoSizeClick();
}

void TFormIco::FormShow(const QString& sourceFile, const Brush& fill) {
  formats::Icon icon = formats::ReadIconFile(sourceFile.toStdString());
  for (int i = 0; i < 5; ++i) {
    Bitmap preview(64, 64);
    Canvas canvas(preview);
    // The brush fills the whole preview first, since a 16-pixel icon covers only its top-left 16 x
    // 16.
    canvas.brush = fill;
    canvas.FillRect(preview.Bounds());
    icon.width = icon.height = kSizes[i];
    // The image of the file nearest the size, drawn at its own size.
    formats::DrawIconEx(preview, 0, 0, icon, kSizes[i], kSizes[i], nullptr);
    previews[i]->SetPicture(preview);
  }
  IcoSizeClick();
}

void TFormIco::IcoSizeClick() {
  // An index of -1 becomes 0, size 16, which keeps both array reads in range.
  const int i = std::clamp(IcoSize->ItemIndex(), 0, 4);
  previews[i]->raise();
  chosenSize = kSizes[i];
}
