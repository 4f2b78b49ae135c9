#pragma once
// The icon chooser: the icons of one program file (`list`), and the files of
// a folder that carry icons (`files`), counted on a thread of their own so
// that the window answers while a large folder is scanned and the list
// fills as the counts arrive. Closing gives the selected icon's index.
#include <QDialog>
#include <QString>

#include "iconbrowser/engine/IconScan.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class RadioGroup;
class FolderTree;
class DriveComboBox;

class TFormShell : public QDialog {
 public:
  // The file whose icons are listed: a path owned by the main window.
  explicit TFormShell(QString& iconSourceFile, QWidget* parent = nullptr);
  ~TFormShell() override;

  QListWidget* list;        // the icons of iconSourceFile
  QTreeWidget* files;       // "Имя файла", "Число значков"
  QLabel* Label1;           // "Файлы с иконками:"
  RadioGroup* RadioGroup1;  // "Тип файлов"
  RadioGroup* RadioGroup2;  // "Вид"
  QCheckBox* nums;          // "Номера"
  DriveComboBox* DriveComboBox1;
  FolderTree* DirectoryOutline1;
  QPushButton* Button2;     // "Закрыть"

  void FormShow();          // lists the icons of iconSourceFile
  void Button1Click();      // finds the files with icons in the current folder
  void filesSelectItem();
  void RadioGroup2Click();
  void numsClick() { FormShow(); }
  void DirectoryOutline1Change();
  // The selected icon's index, -1 when none is selected.
  int ChosenIcon() const;
  // Shows the folder in the drive box and the tree (making it current).
  void SetFolder(const QString& folder);
  // Waits until the scan of the folder has ended and its files are listed.
  void WaitForScan();
  bool Scanning() const { return !scan_.Done(); }

 protected:
  void done(int result) override;

 private:
  void TakeFound();

  QString& iconSourceFile_;
  iconbrowser::IconScan scan_;
  int generation_ = 0;
};
