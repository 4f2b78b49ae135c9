#pragma once
// Drop-downs that show faces. Resolving a face the first time costs the
// font system a search through every installed font, so both wait until
// the user can see them: the face list of FaceComboBox is read on its
// first opening, and a SymbolComboBox takes its face when it first shows.
#include <QComboBox>
#include <optional>

// An editable face name; its list holds the installed families once each
// (and the name the box was given, such as "Arial", which the font system
// answers with a family of its own), each written in its own face, or in
// the box's face where that face has symbols in place of letters. The list
// opens as wide as its longest name.
class FaceComboBox : public QComboBox {
 public:
  explicit FaceComboBox(QWidget* parent = nullptr);
  void showPopup() override;
  bool FamiliesListed() const { return listed_; }
  // The face a family's line of the list is written in.
  QFont LineFace(const QString& family) const;

 private:
  void ListFamilies();
  bool listed_ = false;
};

// Single symbols shown in a symbol face.
class SymbolComboBox : public QComboBox {
 public:
  explicit SymbolComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
  // The face the symbols are shown in: taken at once while the box shows,
  // otherwise when it first shows.
  void SetFace(const QFont& face);
  QFont Face() const { return pending_ ? *pending_ : font(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::optional<QFont> pending_;
};
