// The arithmetic of the attribute bar: the pen's style word, mixing, the
// HTML form of a colour, the palette strip and the recent-colour swatches.
#include <QTest>

#include "attributes/engine/ColourChoice.h"
#include "attributes/engine/PenStyleWord.h"
#include "picture/Canvas.h"

// Checks the colour and pen arithmetic by direct calls, without a window. Qt Test runs the private
// slots as tests; a slot ending in _data fills the table that its namesake reads row by row, so
// the names and types in QFETCH must match the columns. Colours hold red in the low byte:
// 0x000080FF is red FF, green 80, blue 00.
class TestAttributeEngine : public QObject {
  Q_OBJECT

 private slots:
  void penStyleWord_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<uint>("cap");
    QTest::addColumn<uint>("join");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("lineNone");
    QTest::addColumn<uint>("word");
    const uint flat = PS_ENDCAP_FLAT, bevel = PS_JOIN_BEVEL, miter = PS_JOIN_MITER;
    // At width 1 a visible line keeps only its style number: the flat cap and bevel join passed in
    // leave no trace in the word.
    QTest::newRow("width 1: the style alone, caps and joins ignored") << 1 << flat << bevel << 1 << false << 1u;
    QTest::newRow("width 1 solid") << 0 << 0u << miter << 1 << false << 0u;
    // 0x10000 is PS_GEOMETRIC. With style 1, the flat cap 0x200 and the bevel join 0x1000, the
    // word is 0x11201.
    QTest::newRow("wide dash: geometric with cap and join") << 1 << flat << bevel << 5 << false << (0x10000u | 1 | flat | bevel);
    QTest::newRow("wide solid, round caps, miter") << 0 << 0u << miter << 2 << false << (0x10000u | miter);
    // Style 8 stays cosmetic however wide the pen, so the cap and join are dropped here too.
    QTest::newRow("alternate at width 9 is cosmetic") << 8 << flat << miter << 9 << false << 8u;
    QTest::newRow("alternate at width 1") << 8 << 0u << 0u << 1 << false << 8u;
    // An absent line is geometric even at width 1, and even with style 8 in the next row, where a
    // visible line would be cosmetic.
    QTest::newRow("none at width 1 is geometric") << 0 << 0u << miter << 1 << true << (0x10000u | miter);
    QTest::newRow("none with the alternate type") << 8 << flat << 0u << 3 << true << (0x10000u | 8 | flat);
  }
  void penStyleWord() {
    QFETCH(int, style);
    QFETCH(uint, cap);
    QFETCH(uint, join);
    QFETCH(int, width);
    QFETCH(bool, lineNone);
    QFETCH(uint, word);
    QCOMPARE(uint(attributes::PenStyleWord(style, cap, join, width, lineNone)), word);
  }

  void mixing_data() {
    QTest::addColumn<uint>("fill");
    QTest::addColumn<uint>("line");
    QTest::addColumn<double>("w");
    QTest::addColumn<uint>("mixed");
    // 255 * 0.5 is 127.5, cut to 127, which is 0x7F in each byte.
    QTest::newRow("even: white and black give 127") << 0xFFFFFFu << 0u << 0.5 << 0x7F7F7Fu;
    QTest::newRow("w 1 is the fill") << 0x123456u << 0xABCDEFu << 1.0 << 0x123456u;
    QTest::newRow("w 0 is the line") << 0x123456u << 0xABCDEFu << 0.0 << 0xABCDEFu;
    // Unclamped, a weight of 1.5 would take red to 382, more than a byte holds.
    QTest::newRow("past the fill is clamped") << 0xFF00FFu << 0x00FF00u << 1.5 << 0xFF00FFu;
    QTest::newRow("past the line is clamped") << 0xFF00FFu << 0x00FF00u << -0.7 << 0x00FF00u;
    // 255 * 0.3 is 76.5, cut to 76, which is 0x4C; rounding up would give 0x4D.
    QTest::newRow("bytes apart, truncated") << 0x0000FFu << 0x000000u << 0.3 << 0x00004Cu;
  }
  void mixing() {
    QFETCH(uint, fill);
    QFETCH(uint, line);
    QFETCH(double, w);
    QFETCH(uint, mixed);
    QCOMPARE(uint(attributes::MixColours(fill, line, w)), mixed);
  }

  // Each byte is averaged by itself: (255 + 1) / 2 is 128 in the low byte, and (255 + 0) / 2 is
  // cut to 127 in the other two.
  void averageTruncates() { QCOMPARE(uint(attributes::AverageColours(0xFFFFFF, 0x000001)), 0x7F7F80u); }

  void htmlText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("colour");
    QTest::newRow("orange, red first") << "FF8000" << 0x000080FFu;
    QTest::newRow("lower case") << "00ff7f" << 0x007FFF00u;
    // The missing pair counts as 0, so this equals FF8000.
    QTest::newRow("a shorter text leaves the blue pair empty") << "FF80" << 0x000080FFu;
    QTest::newRow("empty is black") << "" << 0u;
  }
  void htmlText() {
    QFETCH(QString, text);
    QFETCH(uint, colour);
    QCOMPARE(uint(attributes::HtmlToColour(text)), colour);
  }

  void htmlTextThatIsNotHexadecimalIsRefused() {
    // Each text is six characters long, so its length is not what gets it refused. A sign, a space
    // or a 0x prefix, which a lenient number parser may accept, must be refused as well.
    for (const char* bad : {"GG0000", "12 456", "-12345", "0x1234"})
      QVERIFY_THROWS_EXCEPTION(attributes::ColourTextError, attributes::HtmlToColour(QString::fromLatin1(bad)));
  }

  void htmlFormIsRedFirstUpperCase() {
    // The blue byte 0x0A also shows that each pair keeps its leading zero.
    QCOMPARE(attributes::ColourToHtml(RGB(0xFF, 0x80, 0x0A)), QStringLiteral("FF800A"));
    // The round trip uses three different bytes, so swapping red and blue in only one direction
    // would show.
    QCOMPARE(attributes::HtmlToColour(attributes::ColourToHtml(0x00A1B2C3)), Colour(0x00A1B2C3));
  }

  void paletteStripHasItsColoursBetweenSeparators() {
    const Bitmap strip = attributes::MakePaletteStrip();
    // 25 columns of 11 pixels and one closing separator make 276; 5 rows make 56 in the same way.
    QCOMPARE(strip.Width(), 276);
    QCOMPARE(strip.Height(), 56);
    // Frame and separators.
    for (int x = 0; x < 276; x += 11) QCOMPARE(strip.Pixel(x, 30), attributes::kPaletteSeparator);
    // Column 100 is 9 * 11 + 1, just inside a swatch, so only the horizontal separators can match
    // here.
    for (int y = 0; y < 56; y += 11) QCOMPARE(strip.Pixel(100, y), attributes::kPaletteSeparator);
    // Corners of a few swatches: first, an orange of row 3, last.
    QCOMPARE(strip.Pixel(1, 1), Colour(0xFFFFFF));
    QCOMPARE(strip.Pixel(10, 10), Colour(0xFFFFFF));
    // Column 5, row 2, counted from 0: the swatch's first pixel is (56, 23).
    QCOMPARE(strip.Pixel(1 + 5 * 11, 1 + 2 * 11), RGB(0xEF, 0x98, 0x00));
    // The last inner pixel of the last swatch, (274, 54); the frame follows at 275 and 55.
    QCOMPARE(strip.Pixel(1 + 24 * 11 + 9, 1 + 4 * 11 + 9), RGB(0x6F, 0x00, 0x0F));
    QCOMPARE(strip.Pixel(1, 1 + 4 * 11), Colour(0x000000));
    // No swatch has the separator's colour.
    for (int row = 0; row < attributes::kPaletteRows; ++row)
      for (int col = 0; col < attributes::kPaletteColumns; ++col) QVERIFY(attributes::PaletteColour(row, col) != attributes::kPaletteSeparator);
  }

  void swatchesStopAtTheEndOfTheStrip() {
    Bitmap strip = attributes::MakeSwatchStrip();
    QCOMPARE(attributes::SwatchCapacity(), 42);
    // Index 41 is the last of the 42, and its 16-pixel cell starts at x = 656.
    attributes::DrawColourSwatch(strip, 41, 0x0000FF);
    QCOMPARE(strip.Pixel(41 * 16, 0), Colour(0));          // the black outline
    QCOMPARE(strip.Pixel(41 * 16 + 8, 8), Colour(0x0000FF));
    const Bitmap before = strip;
    attributes::DrawColourSwatch(strip, 42, 0x00FF00);  // no room: nothing drawn
    QVERIFY(strip == before);
  }
};

// Runs on a core application without a display, which is enough because the tests make no widgets.
QTEST_GUILESS_MAIN(TestAttributeEngine)
#include "test_attribute_engine.moc"
