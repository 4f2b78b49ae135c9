// The symbol faces built with the editor: each file carries its face name and
// a glyph of its own at every code point the stencil themes, the brush and the
// letter grid use (a missing one would be drawn from some other font).
#include <QDir>
#include <QMap>
#include <QPainterPath>
#include <QRawFont>
#include <QtTest>

#include "objects/engine/StencilThemes.h"

using namespace objects;

// Loads the listed font files from the build folder and checks that each character the editor
// draws from them has a visible outline. initTestCase runs first and fills faces_, keyed by the
// family name stored in the font. The other tests collect characters from the editor's tables,
// look the face up with Face and pass both to ExpectGlyphs. A face must therefore be loaded under
// exactly the name the tables use.
class TestSymbolFonts : public QObject {
  Q_OBJECT
  QMap<QString, QRawFont> faces_;

  const QRawFont& Face(const QString& name) {
    // Ends the whole run, since a reference must be returned and there is no font to refer to.
    if (!faces_.contains(name)) qFatal("no font file with the face %s", qPrintable(name));
    return faces_[name];
  }
  static void ExpectGlyphs(const QRawFont& font, const QString& face, const QString& symbols) {
    for (QChar c : symbols) {
      // A failure returns from this helper only, so the calling test goes on with its next face.
      QVERIFY2(font.supportsCharacter(c), qPrintable(QStringLiteral("%1 has no glyph at %2")
                                                         .arg(face)
                                                         .arg(c.unicode(), 2, 16, QLatin1Char('0'))));
      const quint32 glyph = font.glyphIndexesForString(QString(c)).value(0);
      // A glyph can exist and still have no outline, so a blank character would fail here.
      QVERIFY2(!font.pathForGlyph(glyph).isEmpty(), qPrintable(face + QStringLiteral(": empty glyph")));
    }
  }

 private slots:
  void initTestCase() {
    const QString folder = QStringLiteral(KV_BINARY_DIR "/fonts");
    for (const QString& file : PlatformSymbolFontFiles() + StencilFontFiles()) {
      QRawFont font(QDir(folder).filePath(file), 40);
      QVERIFY2(font.isValid(), qPrintable(file));
      faces_.insert(font.familyName(), font);
    }
    // Counts distinct family names: two files with the same name would count once.
    QCOMPARE(faces_.size(), 11);
  }

  void themesHaveEveryGlyph() {
    for (const StencilTheme& theme : StencilThemes()) {
      QString symbols;
      for (char16_t s : theme.symbols) symbols += QChar(s);
      symbols += QChar(theme.current);
      ExpectGlyphs(Face(theme.face), theme.face, symbols);
    }
    QString start;
    for (char16_t s : StartStencilSymbols().symbols) start += QChar(s);
    ExpectGlyphs(Face(StartStencilSymbols().face), QStringLiteral("start list"), start);
    QString brush;
    for (char16_t s : BrushShapes()) brush += QChar(s);
    ExpectGlyphs(Face(QStringLiteral("Wingdings")), QStringLiteral("brush"), brush);
  }

  void stencilFacesHaveEveryLetter() {
    for (const AdditionalStencilFont& f : AdditionalStencilFonts())
      for (bool capitals : {false, true}) {
        QString letters;
        for (int r = 0; r < kStencilGridRows; ++r)
          for (int c = 0; c < kStencilGridColumns; ++c) letters += StencilGridLetter(r, c, capitals);
        ExpectGlyphs(Face(f.face), f.face, letters);
      }
  }
};

QTEST_MAIN(TestSymbolFonts)
#include "test_symbol_fonts.moc"
