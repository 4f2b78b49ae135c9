#pragma once
// The properties of a file or folder, in a small window of our own: name,
// folder, kind, size, dates and permissions.
#include <QDialog>

class PropertiesDialog : public QDialog {
 public:
  PropertiesDialog(const QString& path, QWidget* parent = nullptr);
  QString Text() const { return text_; }  // what the window shows, line by line

 private:
  QString text_;
};

// Shows the window modally (through ShowModal, so tests answer it).
void ShowProperties(const QString& path, QWidget* parent);
