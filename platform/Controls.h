#pragma once
// Small controls of the window: a shape, an up-down that reports which
// arrow was pressed, a status bar of fixed panels, the scrolling work
// area's content.
#include <QLabel>
#include <QStatusBar>
#include <QWidget>
#include <vector>

#include "picture/Canvas.h"
#include "platform/PointerWidget.h"

class QMouseEvent;
class QToolButton;

// A hatch brush (bsHorizontal ... bsDiagCross) drawn from the cells the
// canvas paints with (picture/Hatches.h), in `colour` with transparent gaps,
// laid from the painter's brush origin; any other style gives a solid brush.
QBrush HatchBrush(BrushStyle style, const QColor& colour);

// Gives `widget` the small face of the option labels, the notes and the
// status bar: its own face at 0.85 of its size. One size for all of them
// keeps them to one loaded face.
void UseSmallFace(QWidget* widget);

enum class ShapeKind { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A figure filled with a brush and outlined with a pen (Shape6, Shape5, the
// rubber band Shape3).
class ShapeControl : public PointerWidget {
  Q_OBJECT
 public:
  explicit ShapeControl(QWidget* parent = nullptr);
  ShapeKind shape = ShapeKind::stRectangle;
  void SetPen(const Pen& pen);
  void SetBrush(const Brush& brush);
  void SetShape(ShapeKind kind);
  const Pen& GetPen() const { return pen_; }
  const Brush& GetBrush() const { return brush_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Pen pen_;
  Brush brush_;
};

// Which arrow of an up-down was pressed: Up is the upper arrow of a vertical
// up-down and the right arrow of a horizontal one.
enum class UpDownDirection { Up, Down };

class UpDownControl : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownControl(Qt::Orientation orientation, QWidget* parent = nullptr);
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  // Presses an arrow as a user would (tests, keyboard).
  void Press(UpDownDirection direction);

 signals:
  void changingEx(UpDownDirection direction);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// The status bar: panels of fixed widths, the last one taking the rest.
class StatusBar : public QStatusBar {
 public:
  StatusBar(const std::vector<int>& widths, QWidget* parent = nullptr);
  void SetText(int panel, const QString& text);
  QString Text(int panel) const;
  QLabel* Panel(int panel) const { return panels_.at(size_t(panel)); }
  int Count() const { return int(panels_.size()); }

 private:
  std::vector<QLabel*> panels_;
};

// The content of the scrolling work area: the picture control lies at its
// top-left corner; it is at least as large as the visible area. Its mouse
// events are reported in its own coordinates.
class WorkArea : public PointerWidget {
  Q_OBJECT
 public:
  explicit WorkArea(QWidget* parent = nullptr);
};

// A label of plain text without word wrap, with the sizes a QLabel gives
// it, measured once for each text, face and frame. A QLabel measures its
// text three times for its two size hints (at no width, any width and a
// default width), which for text that does not wrap all come to the same.
class CaptionLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CaptionLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  QSize Measured() const;
  struct Measure {
    QString text;
    QFont face;
    QMargins margins;
    int frame = 0, margin = 0, indent = 0;
    Qt::Alignment alignment;
    QSize minimum;
    bool operator==(const Measure&) const = default;
  };
  mutable Measure measured_;  // what the size was measured for
  mutable QSize size_;        // invalid until measured
};

// A label that reports clicks, double clicks and the pointer entering and
// leaving (Label12, Label20).
class ClickLabel : public CaptionLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void clicked();
  void doubleClicked();
  void entered();
  void left();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

// A plain panel that reports clicks and double clicks on itself (not on its
// children).
class ClickPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ClickPanel(QWidget* parent = nullptr);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
