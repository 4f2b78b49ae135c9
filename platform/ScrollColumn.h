#pragma once
// A column of controls that scrolls upright when its window is too low for
// it (a small screen, or one that doubles every size). While its scroll bar
// shows, the column widens by the bar, so that nothing in it is squeezed or
// cut; with room enough it looks and measures as the column alone.
#include <QScrollArea>

class ScrollColumn : public QScrollArea {
  Q_OBJECT
 public:
  // `column` keeps its width; the area takes it over, and so does the
  // panel the area is put in (a widget of its own, around it only).
  explicit ScrollColumn(QWidget* column, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitWidth();
  void FitWidthLater();
};
