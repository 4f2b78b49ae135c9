// The grid and snapping: the dots over the picture, the check boxes "Сетка"
// and "Привязка", their menu and the grid dialog.
#include <QActionGroup>
#include <QBoxLayout>
#include <QMenu>
#include <algorithm>
#include <QSpinBox>

#include "app/FormMain.h"
#include "drawing/TG.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"

void TFormMain::SetUpGrid() {
  // The check boxes sit under the option pages, above the panel's "< < < < <".
  auto* tools = static_cast<QBoxLayout*>(Label12->parentWidget()->layout());
  Grid = new QCheckBox(QStringLiteral("Сетка"));
  Snap = new QCheckBox(QStringLiteral("Привязка"));
  tools->insertWidget(tools->indexOf(Label12), Grid);
  tools->insertWidget(tools->indexOf(Label12), Snap);
  G.BuildWith([this] { return new TG(this); });
  PopupMenu4 = new QMenu(this);
  N92 = PopupMenu4->addAction(QStringLiteral("Отображать сетку"));
  N92->setCheckable(true);
  N92->setChecked(true);
  N92->setEnabled(false);
  Grid1 = PopupMenu4->addAction(QStringLiteral("Настроить..."));
  PopupMenu4->addSeparator();
  auto* axes = new QActionGroup(this);
  Y1 = axes->addAction(QStringLiteral("Х и Y"));
  N63 = axes->addAction(QStringLiteral("Только Х"));
  Y2 = axes->addAction(QStringLiteral("Только Y"));
  for (QAction* a : {Y1, N63, Y2}) {
    a->setCheckable(true);
    PopupMenu4->addAction(a);
  }
  Y1->setChecked(true);
  PopupMenu4->addSeparator();
  NGDef = PopupMenu4->addAction(QStringLiteral("По умолчанию"));
  ConnectCommand(N92, [this] { N92Click(); });
  ConnectCommand(Grid1, [this] { Grid1Click(); });
  ConnectCommand(Y1, [this] { Y1Click(); });
  ConnectCommand(N63, [this] { N63Click(); });
  ConnectCommand(Y2, [this] { Y2Click(); });
  ConnectCommand(NGDef, [this] { NGDefClick(); });

  Grid->setText(QStringLiteral("Сетка(10)"));
  Snap->setToolTip(QStringLiteral("Прилипание к краям рисунка"));
  for (QCheckBox* box : {Grid, Snap}) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            Safe([this, box](QPoint at) { PopupMenu4->popup(box->mapToGlobal(at)); }));
  }
  // A click on the box while a drag is under way would put dots over the
  // live figure: the box keeps its state and beeps, as commands do.
  connect(Grid, &QCheckBox::clicked, this, Safe([this] {
    if (drawingActive) {
      const QSignalBlocker keep(Grid);
      Grid->setChecked(!Grid->isChecked());
      return Beep();
    }
    GridClick();
  }));
  // The objects' snapping to the grid: a mark the objects read.
  ConnectCommand(N16, [] {});
  N16->setEnabled(false);
}

bool TFormMain::GridMarksShown() const { return gridMarksShown; }
// Until the dialog is first opened its step and axes are the design values.
int TFormMain::GridStep() const { return G.IfBuilt() ? G.IfBuilt()->S->value() : 10; }
bool TFormMain::GridUsesX() const { return !G.IfBuilt() || G.IfBuilt()->XY->ItemIndex() != 2; }
bool TFormMain::GridUsesY() const { return !G.IfBuilt() || G.IfBuilt()->XY->ItemIndex() != 1; }

// The dots are painted by the picture control over the picture, at the zoom:
// the picture itself, its steps, copies and files never hold them.
void TFormMain::ShowGridMarks() { Image->SetGridDots(gridMarksShown ? GridStep() : 0); }

void TFormMain::GridClick() {
  N16->setEnabled(Grid->isChecked());
  N92->setEnabled(Grid->isChecked());
  gridMarksShown = N92->isChecked() && Grid->isChecked();
  ShowGridMarks();
}

void TFormMain::N92Click() {
  gridMarksShown = N92->isChecked() && Grid->isChecked();
  ShowGridMarks();
}

void TFormMain::Grid1Click() {
  ShowModal(G);
  Grid->setText(QStringLiteral("Сетка(%1)").arg(G->S->value()));
  Grid->setChecked(true);
  N92->setEnabled(true);
  N16->setEnabled(true);
  gridMarksShown = N92->isChecked();
  ShowGridMarks();
  SyncAxisMarks();
}

void TFormMain::NGDefClick() {
  G->S->setValue(10);
  G->XY->SetItemIndex(0);
  Grid->setText(QStringLiteral("Сетка(10)"));
  ShowGridMarks();
  SyncAxisMarks();
}

void TFormMain::Y1Click() { G->XY->SetItemIndex(0); }
void TFormMain::N63Click() { G->XY->SetItemIndex(1); }
void TFormMain::Y2Click() { G->XY->SetItemIndex(2); }

// The menu's axis marks follow the dialog's choice.
void TFormMain::SyncAxisMarks() {
  QAction* marks[] = {Y1, N63, Y2};
  marks[std::clamp(G->XY->ItemIndex(), 0, 2)]->setChecked(true);
}
