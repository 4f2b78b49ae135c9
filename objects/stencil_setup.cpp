// The stencil and brush tools: the symbol faces, the option pages A (brush)
// and B (stencil), the stencil object Image3 and its menu.
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/FormMain.h"
#include "drawing/LabelDragFilter.h"
#include "objects/engine/StencilRender.h"
#include "objects/engine/StencilThemes.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/FaceBoxes.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"

using namespace objects;

namespace {

// A drop-down of single symbols shown in their face.
SymbolComboBox* SymbolBox(QWidget* parent, const char* name) {
  auto* box = new SymbolComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(false);
  box->setMinimumWidth(64);
  return box;
}

QSpinBox* SizeSpin(QWidget* parent, const char* name) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(0, 99);
  s->setValue(22);
  return s;
}

}  // namespace

void TFormMain::SetUpStencils() {
  // The option pages A and B follow in StartStencils.

  // The stencil object and its menu.
  Image3 = new ImageControl(workArea);
  Image3->setObjectName(QStringLiteral("Image3"));
  Image3->setCursor(Qt::SizeAllCursor);
  Image3->hide();
  PopupMenu14 = new QMenu(this);
  N52 = PopupMenu14->addAction(QStringLiteral("Непрозрачный фон"));
  N52->setCheckable(true);
  N49 = PopupMenu14->addAction(QStringLiteral("Создать шаблон заливки"));
  Image3->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image3, &QWidget::customContextMenuRequested, this,
          Safe([this](QPoint at) { PopupMenu14->popup(Image3->mapToGlobal(at)); }));
  connect(Image3, &ImageControl::mouseDown, this,
          Safe([this](QMouseEvent* e) { Image3MouseDown(e->button(), int(e->position().x()), int(e->position().y())); }));
  connect(Image3, &ImageControl::mouseMove, this,
          Safe([this](QMouseEvent* e) { Image3MouseMove(e->buttons(), int(e->position().x()), int(e->position().y())); }));
  connect(Image3, &ImageControl::mouseUp, this, Safe([this](QMouseEvent* e) {
            if (e->button() == Qt::LeftButton && N13 && N13->isChecked()) Image3DblClick(Image3);
          }));
  connect(Image3, &ImageControl::doubleClicked, this, Safe([this](QMouseEvent*) { Image3DblClick(Image3); }));
  // Choosing another tool (a figure, the fill, the brush) hides the stencil.
  connect(Tab, &QTabWidget::currentChanged, this, [this](int page) {
    if (page != 11) Image3->hide();
  });
  connect(N52, &QAction::triggered, this, Safe([this] { N52Click(); }));

  // The tools and the controls of their pages.
  for (QToolButton* b : {Txt, Pic}) b->setEnabled(true);
  connect(Pic, &QToolButton::clicked, this, Safe([this] { Pic1Click(Pic); }));
  connect(Txt, &QToolButton::clicked, this, Safe([this] { Txt1Click(); }));
  SetUpPatternFills();
}

// The option pages A (brush) and B (stencil): built once the window is on
// the screen, or when the brush or the stencil needs them before that.
void TFormMain::BuildStencilPages() {
  if (stencilPagesBuilt) return;
  stencilPagesBuilt = true;
  // The platform's symbol faces are there before any control shows them.
  const QString folder = SymbolFontFolder(appFolder);
  for (const QString& file : PlatformSymbolFontFiles()) QFontDatabase::addApplicationFont(folder + u'/' + file);

  // Page A: the brush.
  {
    QWidget* page = Tab->widget(10);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    Box = SymbolBox(page, "Box");
    Box->setToolTip(QStringLiteral("Форма кисти"));
    Box->SetFace(QFont(QStringLiteral("Wingdings"), 14));
    for (char16_t s : BrushShapes()) Box->addItem(QString(QChar(s)));
    Box->setCurrentIndex(0);
    Size1 = SizeSpin(page, "Size1");
    auto* row = new QHBoxLayout;
    Label14 = new QLabel(QStringLiteral("Размер"), page);
    new LabelDragFilter(this, Label14);
    row->addWidget(Label14);
    row->addWidget(Size1);
    row->addStretch();
    column->addWidget(Box);
    column->addLayout(row);
    column->addStretch();
  }

  // Page B: the stencil.
  {
    // The page scrolls: with the additional faces it is taller than the
    // tool panel leaves it in a small window.
    QWidget* tab = Tab->widget(11);
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("StencilScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabLayout->addWidget(scroll);
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    RadioGroup1 = new RadioGroup(QString(), {QStringLiteral("Основные"), QStringLiteral("Дополнит.")}, page);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->SetItemIndex(0);
    Theme = new QComboBox(page);
    Theme->setObjectName(QStringLiteral("Theme"));
    for (const StencilTheme& t : StencilThemes()) Theme->addItem(t.name);
    Box2 = SymbolBox(page, "Box2");
    // Its text may be a symbol outside the list (a theme's current symbol, a letter of the grid).
    Box2->setEditable(true);
    Box2->lineEdit()->setReadOnly(true);
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const AdditionalStencilFont& f : AdditionalStencilFonts()) ListBox1->addItem(f.name);
    ListBox1->setMaximumHeight(90);
    ListBox1->hide();

    Panel10 = new QWidget(page);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    auto* gridRow = new QVBoxLayout(Panel10);  // the case choice under the grid
    gridRow->setContentsMargins(0, 0, 0, 0);
    // The headers are hidden before the cells are made: a shown header
    // measures its bold face on every change of the cell count.
    SGrid = new QTableWidget(Panel10);
    SGrid->setObjectName(QStringLiteral("SGrid"));
    SGrid->horizontalHeader()->hide();
    SGrid->verticalHeader()->hide();
    SGrid->setRowCount(kStencilGridRows);
    SGrid->setColumnCount(kStencilGridColumns);
    // Narrower than tall: six columns fit beside the page's scroll bar.
    SGrid->horizontalHeader()->setMinimumSectionSize(kStencilGridCellWidth);
    SGrid->horizontalHeader()->setDefaultSectionSize(kStencilGridCellWidth);
    SGrid->verticalHeader()->setMinimumSectionSize(kStencilGridCell);
    SGrid->verticalHeader()->setDefaultSectionSize(kStencilGridCell);
    SGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGrid->setFixedSize(kStencilGridColumns * kStencilGridCellWidth + 2, kStencilGridRows * kStencilGridCell + 2);
    for (int r = 0; r < kStencilGridRows; ++r)
      for (int c = 0; c < kStencilGridColumns; ++c) {
        auto* cell = new QTableWidgetItem(StencilGridLetter(r, c, false));
        cell->setTextAlignment(Qt::AlignCenter);
        SGrid->setItem(r, c, cell);
      }
    SGrid->setCurrentCell(0, 0);
    Case = new RadioGroup(QString(), {QStringLiteral("1"), QStringLiteral("2")}, Panel10, Qt::Horizontal);
    Case->setObjectName(QStringLiteral("Case"));
    Case->SetItemIndex(0);
    gridRow->addWidget(SGrid);
    gridRow->addWidget(Case, 0, Qt::AlignLeft);
    Panel10->hide();

    Size2 = SizeSpin(page, "Size2");
    UpDown2 = new UpDownControl(Qt::Vertical, page);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    Bold1 = new QCheckBox(QStringLiteral("Жирный"), page);
    Bold1->setObjectName(QStringLiteral("Bold1"));
    auto* sizeRow = new QHBoxLayout;
    Label25 = new QLabel(QStringLiteral("Размер"), page);
    new LabelDragFilter(this, Label25);
    sizeRow->addWidget(Label25);
    sizeRow->addWidget(Size2);
    sizeRow->addWidget(UpDown2);
    sizeRow->addStretch();
    column->addWidget(RadioGroup1);
    column->addWidget(Theme);
    column->addWidget(Box2);
    column->addWidget(ListBox1);
    column->addWidget(Panel10);
    column->addLayout(sizeRow);
    column->addWidget(Bold1);
    column->addStretch();

    // At start: the Webdings list with its heart.
    const StencilTheme& start = StartStencilSymbols();
    Box2->SetFace(QFont(start.face, 14));
    for (char16_t s : start.symbols) Box2->addItem(QString(QChar(s)));
    Box2->setCurrentIndex(Box2->findText(QString(QChar(start.current))));
  }

  connect(Box2, &QComboBox::activated, this, Safe([this] { Pic1Click(Box2); }));
  connect(Theme, &QComboBox::activated, this, Safe([this] { ThemeChange(); }));
  connect(RadioGroup1, &RadioGroup::clicked, this, Safe([this] { RadioGroup1Click(); }));
  connect(ListBox1, &QListWidget::itemClicked, this, Safe([this] { ListBox1Click(); }));
  connect(Case, &RadioGroup::clicked, this, Safe([this] { CaseClick(); }));
  connect(SGrid, &QTableWidget::cellClicked, this, Safe([this](int r, int c) { SGridSelectCell(r, c); }));
  connect(Size2, &QSpinBox::valueChanged, this, Safe([this] { Size2Change(); }));
  connect(Size1, &QSpinBox::valueChanged, this, Safe([this] { SIZEChange(Size1); }));
  connect(UpDown2, &UpDownControl::changingEx, this,
          Safe([this](UpDownDirection d) { UpDown2ChangingEx(d == UpDownDirection::Up); }));
  connect(Bold1, &QCheckBox::clicked, this, Safe([this] { Bold1Click(); }));
}

void TFormMain::StartStencils() { BuildStencilPages(); }

void TFormMain::CloseStencils() {
  for (int id : stencilFontIds) QFontDatabase::removeApplicationFont(id);
  stencilFontIds.clear();
}
