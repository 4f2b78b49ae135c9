/*
 * Draws and measures the window's small controls and turns raw mouse events into signals. The
 * shape control keeps a pen and a brush as the canvas describes them and translates them to the
 * toolkit's at each paint, so its setters only store and request a repaint. The labels share one
 * cached measurement for both size hints, and the status bar builds its panels from them at fixed
 * sizes. Click reporting rests on the button's release, not its press.
 */
#include "platform/Controls.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "picture/Hatches.h"

namespace {
QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// An extended pen carries its line style in the low bits of styleWord, so its style field is
// ignored. Inside-frame pens count as solid because paintEvent already keeps the outline within
// the control.
Qt::PenStyle ToQtPen(const Pen& p) {
  PenStyle s = p.style;
  if (p.extended) s = PenStyle(p.styleWord & PS_STYLE_MASK);
  switch (s) {
    case PenStyle::psSolid: case PenStyle::psInsideFrame: return Qt::SolidLine;
    case PenStyle::psDash: return Qt::DashLine;
    case PenStyle::psDot: case PenStyle::psAlternate: return Qt::DotLine;
    case PenStyle::psDashDot: return Qt::DashDotLine;
    case PenStyle::psDashDotDot: return Qt::DashDotDotLine;
    case PenStyle::psClear: return Qt::NoPen;
  }
  return Qt::SolidLine;
}
}  // namespace

QBrush HatchBrush(BrushStyle style, const QColor& colour) {
  // Turns the style into a hatch number, bsHorizontal being 0; styles outside the hatch range fall
  // through to a solid brush.
  const int hatch = int(style) - int(BrushStyle::bsHorizontal);
  if (hatch < 0 || hatch >= kHatchCount) return QBrush(colour);
  QImage cell(8, 8, QImage::Format_ARGB32_Premultiplied);
  cell.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (HatchPaints(hatch, x, y)) cell.setPixelColor(x, y, colour);
  return QBrush(cell);
}

ShapeControl::ShapeControl(QWidget* parent) : PointerWidget(parent) {}

void ShapeControl::SetPen(const Pen& pen) {
  pen_ = pen;
  update();
}
void ShapeControl::SetBrush(const Brush& brush) {
  brush_ = brush;
  update();
}
void ShapeControl::SetShape(ShapeKind kind) {
  shape = kind;
  update();
}

void ShapeControl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  // At least 1 and otherwise at most half the shorter side, so the outline cannot swallow the
  // figure: a pen of 8 on a 20 x 10 control is drawn 5 wide.
  const int w = std::max(1, std::min(pen_.width, std::min(width(), height()) / 2));
  QPen pen(ToQColor(pen_.colour), w, ToQtPen(pen_));
  // An extended pen whose own brush is not solid draws no outline, though its width still insets
  // the figure below.
  if (pen_.extended && !pen_.extendedBrushSolid) pen = Qt::NoPen;
  pen.setJoinStyle(Qt::MiterJoin);
  g.setPen(pen);
  // A pattern style without a bitmap fails this test and ends up unfilled in the next branch.
  if (brush_.style == BrushStyle::bsPattern && brush_.pattern)
    g.setBrush(QBrush(brush_.pattern->ToRgb32()));
  else if (brush_.style == BrushStyle::bsClear || brush_.style == BrushStyle::bsPattern)
    g.setBrush(Qt::NoBrush);
  else if (brush_.style == BrushStyle::bsSolid)
    g.setBrush(ToQColor(brush_.colour));
  else
    g.setBrush(HatchBrush(brush_.style, ToQColor(brush_.colour)));
  // A stroke is centred on its path, so the path moves in by half the width to keep the outer edge
  // inside. With a pen of 5 on 20 x 10 this is 15 x 5 at (2.5, 2.5).
  QRectF r(w / 2.0, w / 2.0, width() - w, height() - w);
  if (shape == ShapeKind::stSquare || shape == ShapeKind::stCircle || shape == ShapeKind::stRoundSquare) {
    // The square kinds take the shorter side and stay centred: 15 x 5 at (2.5, 2.5) becomes 5 x 5
    // at (7.5, 2.5).
    const double side = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  }
  switch (shape) {
    case ShapeKind::stEllipse: case ShapeKind::stCircle: g.drawEllipse(r); break;
    case ShapeKind::stRoundRect: case ShapeKind::stRoundSquare:
      g.drawRoundedRect(r, r.width() / 4, r.height() / 4);
      break;
    default: g.drawRect(r); break;
  }
}

UpDownControl::UpDownControl(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  QBoxLayout* layout;
  if (orientation == Qt::Vertical) {
    layout = new QVBoxLayout(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    layout->addWidget(up_);
    layout->addWidget(down_);
  } else {
    layout = new QHBoxLayout(this);
    up_->setArrowType(Qt::RightArrow);
    down_->setArrowType(Qt::LeftArrow);
    layout->addWidget(down_);
    layout->addWidget(up_);
  }
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* b : {up_, down_}) {
    // Holding an arrow repeats its click, so changingEx can be emitted many times for one press.
    b->setAutoRepeat(true);
    b->setFixedSize(orientation == Qt::Vertical ? QSize(22, 11) : QSize(13, 20));
  }
  connect(up_, &QToolButton::clicked, this, [this] { emit changingEx(UpDownDirection::Up); });
  connect(down_, &QToolButton::clicked, this, [this] { emit changingEx(UpDownDirection::Down); });
}

// Goes through click(), so a disabled arrow emits nothing, as with the mouse.
void UpDownControl::Press(UpDownDirection direction) {
  (direction == UpDownDirection::Up ? up_ : down_)->click();
}

QSize CaptionLabel::sizeHint() const { return Measured(); }
QSize CaptionLabel::minimumSizeHint() const { return Measured(); }

QSize CaptionLabel::Measured() const {
  const QString shown = text();
  // Anything but plain text without word wrap is sized as any label is.
  if (shown.isEmpty() || wordWrap() || !pixmap().isNull() || textFormat() == Qt::RichText ||
      textFormat() == Qt::MarkdownText ||
      (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)) || buddy())
    return QLabel::minimumSizeHint();
  // Polishing can change the font through the style, so it must come before the font is read into
  // the key.
  ensurePolished();
  const Measure now{shown, font(), contentsMargins(), frameWidth(), margin(), indent(), alignment(), minimumSize()};
  // The key holds the inputs by value, so a changed text, font or frame is noticed at the next
  // hint without any setter having to clear the cache.
  if (size_.isValid() && measured_ == now) return size_;
  const QFontMetrics metrics(now.face);
  int across = 2 * now.margin, down = across;
  int inset = now.indent;
  // A negative indent asks for the label's default: with a frame, the width of an x less both
  // margins. Without a frame it stays negative and adds nothing.
  if (inset < 0 && now.frame > 0) inset = metrics.horizontalAdvance(QLatin1Char('x')) - 2 * now.margin;
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), now.alignment);
  if (inset > 0) {
    if (align & (Qt::AlignLeft | Qt::AlignRight)) across += inset;
    if (align & (Qt::AlignTop | Qt::AlignBottom)) down += inset;
  }
  // Centring would only shift the text within the measuring box, not change its size.
  const int flags = int(align & ~(Qt::AlignVCenter | Qt::AlignHCenter));
  const QRect box = metrics.boundingRect(0, 0, 2000, 2000, flags, shown);
  size_ = QSize(box.width() + across + now.margins.left() + now.margins.right(),
                box.height() + down + now.margins.top() + now.margins.bottom())
              .expandedTo(now.minimum);
  measured_ = now;
  return size_;
}

void UseSmallFace(QWidget* widget) {
  QFont face = widget->font();
  // Works from the widget's current face, so a second call on the same widget shrinks it again, to
  // about 0.72.
  face.setPointSizeF(face.pointSizeF() * 0.85);
  widget->setFont(face);
}

StatusBar::StatusBar(const std::vector<int>& widths, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(true);
  // The panels keep the widths they were designed with; the small face lets
  // their texts fit.
  UseSmallFace(this);
  const QFont small = font();
  // Every panel has a fixed size, so a new text repaints that panel only and
  // never lays the window out again. The last panel is wide enough for the
  // history counter; the rest of the bar is empty.
  const int height = QFontMetrics(small).height() + 6;
  const int last = std::max(widths.empty() ? 0 : widths.back(),
                            QFontMetrics(small).horizontalAdvance(QStringLiteral("<-- 0000  История  0000 -->")) + 10);
  for (size_t i = 0; i < widths.size(); ++i) {
    auto* label = new CaptionLabel(QString(), this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    // Only the last panel may be widened: with widths 100 and 50 the first stays 100, and the
    // second grows if the counter needs more than 50.
    label->setFixedSize(i + 1 < widths.size() ? widths[i] : last, height);
    addWidget(label);
    panels_.push_back(label);
  }
  // The empty stretching widget takes the spare room, so the panels stay together at the left.
  addWidget(new QWidget(this), 1);
}

void StatusBar::SetText(int panel, const QString& text) {
  // An index out of range is ignored here and reads as an empty string in Text, whereas Panel
  // throws.
  if (panel < 0 || panel >= Count()) return;
  QLabel* label = panels_[size_t(panel)];
  if (label->text() != text) label->setText(text);
}

QString StatusBar::Text(int panel) const {
  return panel >= 0 && panel < Count() ? panels_[size_t(panel)]->text() : QString();
}

WorkArea::WorkArea(QWidget* parent) : PointerWidget(parent) {
  // Without tracking, moves would arrive only while a button is held down.
  setMouseTracking(true);
  setAutoFillBackground(true);
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : CaptionLabel(text, parent) {}
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the label and released outside does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}
// The toolkit sends a release after a double click too, so a listener gets clicked, doubleClicked
// and clicked again.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }
void ClickLabel::enterEvent(QEnterEvent*) { emit entered(); }
void ClickLabel::leaveEvent(QEvent*) { emit left(); }

ClickPanel::ClickPanel(QWidget* parent) : QWidget(parent) {}
void ClickPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}
void ClickPanel::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }
