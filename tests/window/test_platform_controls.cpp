// The stand-ins for the desktop services: the image control's painting, the
// up-down, the working folder, the dialogs' hooks, the splash and about box.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "WindowTestSupport.h"
#include "app/ShellWindows.h"
#include "platform/AppFolder.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/FaceBoxes.h"
#include "platform/FontWarmUp.h"
#include "platform/OnScreen.h"
#include "platform/SessionBusWarmUp.h"

namespace {
// A window that counts its paints.
struct PaintCounter : QWidget {
  int paints = 0;
  void paintEvent(QPaintEvent*) override { ++paints; }
};

uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y); }
constexpr uint32_t kShownRed = 0xFFFF0000u, kShownBlue = 0xFF0000FFu, kShownWhite = 0xFFFFFFFFu;
}  // namespace

class TestPlatformControls : public QObject {
  Q_OBJECT

 private slots:
  // View pixel v shows picture pixel trunc(v / zoom), for every format.
  void theImageControlPaintsNearestPixels_data() {
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("format");
    for (int f : {4, 8, 24}) {
      QTest::newRow(qPrintable(QStringLiteral("300%, %1 bits").arg(f))) << 3.0f << f;
      QTest::newRow(qPrintable(QStringLiteral("50%, %1 bits").arg(f))) << 0.5f << f;
      QTest::newRow(qPrintable(QStringLiteral("150%, %1 bits").arg(f))) << 1.5f << f;
    }
  }
  void theImageControlPaintsNearestPixels() {
    QFETCH(float, zoom);
    QFETCH(int, format);
    Bitmap picture(10, 8, PixelFormat(format));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) picture.SetPixel(x, y, (x + y) % 2 ? 0x0000FF : 0xFF0000);
    ImageControl control;
    control.SetPicture(picture);
    control.SetZoom(zoom);
    control.FitToPicture();
    QCOMPARE(control.size(), QSize(::PictureToView(10, zoom), ::PictureToView(8, zoom)));
    const QImage view = control.RenderView(control.rect());
    for (int v = 0; v < view.height(); ++v)
      for (int u = 0; u < view.width(); ++u) {
        const int x = ::ViewToPicture(u, zoom), y = ::ViewToPicture(v, zoom);
        QCOMPARE(At(view, u, v), (x + y) % 2 ? kShownRed : kShownBlue);
      }
    // A part of the view paints the same pixels as the whole.
    const QRect part(1, 1, control.width() - 2, control.height() - 2);
    const QImage piece = control.RenderView(part);
    QCOMPARE(piece.size(), part.size());
    for (int v = 0; v < part.height(); ++v)
      for (int u = 0; u < part.width(); ++u) QCOMPARE(At(piece, u, v), At(view, part.x() + u, part.y() + v));
  }

  void theKeyColourIsLeftTransparent() {
    Bitmap picture(3, 1);
    picture.SetPixel(0, 0, 0xFFFFF9);
    picture.SetPixel(1, 0, 0x0000FF);
    picture.SetPixel(2, 0, 0xFFFFFF);
    ImageControl control;
    control.SetPicture(picture);
    control.SetTransparentKey(Colour(0xFFFFF9));
    control.FitToPicture();
    const QImage view = control.RenderView(control.rect());
    QCOMPARE(qAlpha(view.pixel(0, 0)), 0);
    QCOMPARE(view.pixel(1, 0), kShownRed);
    QCOMPARE(view.pixel(2, 0), kShownWhite);
  }

  // The view rectangle of a picture rectangle covers every view pixel that
  // shows one of its pixels, and not the whole control.
  void aRepaintCoversThePictureRectangle() {
    ImageControl control;
    control.SetPicture(Bitmap(100, 100));
    for (float zoom : {0.5f, 1.0f, 2.4f, 3.0f}) {
      control.SetZoom(zoom);
      control.FitToPicture();
      const Rect r{10, 20, 13, 27};
      const QRect view = control.ViewRect(r);
      for (int v = 0; v < control.height(); ++v)
        for (int u = 0; u < control.width(); ++u)
          if (r.Contains(::ViewToPicture(u, zoom), ::ViewToPicture(v, zoom))) QVERIFY(view.contains(u, v));
      QVERIFY(view.width() * view.height() < control.width() * control.height() / 10);
    }
  }

  void theUpDownTellsWhichArrow() {
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
      UpDownControl upDown(o);
      QSignalSpy spy(&upDown, &UpDownControl::changingEx);
      QTest::mouseClick(upDown.UpButton(), Qt::LeftButton);
      QTest::mouseClick(upDown.DownButton(), Qt::LeftButton);
      QCOMPARE(spy.size(), 2);
      QCOMPARE(spy[0][0].value<UpDownDirection>(), UpDownDirection::Up);
      QCOMPARE(spy[1][0].value<UpDownDirection>(), UpDownDirection::Down);
    }
  }

  void workingPathsJoinAndTheFolderCanBeForced() {
    QCOMPARE(JoinAppPath("/opt/kv", "\\temp\\VK undo1"), QStringLiteral("/opt/kv/temp/VK undo1"));
    QCOMPARE(JoinAppPath("/opt/kv/", "//temp.bmp"), QStringLiteral("/opt/kv/temp.bmp"));
    QCOMPARE(JoinAppPath("/opt/kv", "\\temp\\VK undo1//7.bmp"), QStringLiteral("/opt/kv/temp/VK undo1/7.bmp"));
    QTemporaryDir dir;
    const QString forced = dir.path() + "/работа";
    qputenv("KORVELIN_APP_FOLDER", forced.toUtf8());
    QCOMPARE(ResolveAppFolder(), forced);
    QVERIFY(QFileInfo(forced).isDir());
    qunsetenv("KORVELIN_APP_FOLDER");
    QVERIFY(QFileInfo(ResolveAppFolder()).isWritable());
  }

  void dialogsAnswerThroughTheirHooks() {
    QCOMPARE(QtFilter("BMP|*.bmp|Графические файлы|*.jpg;*.bmp"),
             QStringLiteral("BMP (*.bmp);;Графические файлы (*.jpg *.bmp)"));
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    {
      Answers answers;
      answers.fileNames = {dir.path() + "/a/b.bmp"};
      QDir().mkpath(dir.path() + "/a");
      TOpenDialog open;
      QVERIFY(open.Execute());
      QCOMPARE(open.FileName, dir.path() + "/a/b.bmp");
      // A confirmed open dialog makes the file's folder the current one.
      QCOMPARE(QDir::currentPath(), QDir(dir.path() + "/a").canonicalPath());
      TSaveDialog save;
      QVERIFY(!save.Execute());
      Beep();
      QCOMPARE(answers.beeps, 1);
      answers.replies = {mrYes};
      QCOMPARE(MessageDlg("?", "VK Korvelin", MsgDlgType::mtConfirmation, mbYes | mbNo), mrYes);
      ShowErrorBox("Ошибка");
      QCOMPARE(answers.errors, QStringList{"Ошибка"});
    }
    QDir::setCurrent(previous);
  }

  void guardedHandlersReportTheirErrors() {
    Answers answers;
    QToolButton button;
    bool after = false;
    QObject::connect(&button, &QToolButton::clicked, &button, Safe([&] {
                       throw std::runtime_error("Cannot write /x/1.bmp: No such file or directory");
                       after = true;
                     }));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(answers.errors, QStringList{"Cannot write /x/1.bmp: No such file or directory"});
    QVERIFY(!after);
  }

  // Work for the screen runs after the window's first paint, not during
  // show(); a window that never shows gets it after the fallback time.
  void workWaitsForTheWindowsFirstPaint() {
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    int paintsWhenRun = -1;
    WhenOnScreen(&window, [&] { paintsWhenRun = window.paints; });
    QCOMPARE(paintsWhenRun, -1);
    QTRY_VERIFY(paintsWhenRun >= 0);
    QVERIFY(paintsWhenRun >= 1);

    PaintCounter hidden;
    bool ran = false;
    WhenOnScreen(&hidden, [&] { ran = true; }, 50);
    QVERIFY(!ran);
    QTRY_VERIFY_WITH_TIMEOUT(ran, 2000);
  }

  // The face list is read when the list first opens; what was typed stays
  // and nobody is told of a change.
  void theFaceListIsReadOnItsFirstOpening() {
    FaceComboBox box;
    box.setEditText(QStringLiteral("Arial"));
    QSignalSpy changes(&box, &QComboBox::currentTextChanged);
    box.show();
    QCOMPARE(box.count(), 0);
    box.showPopup();
    QVERIFY(box.count() > 10);
    QVERIFY(box.findText(QStringLiteral("DejaVu Sans")) >= 0);
    QCOMPARE(box.currentText(), QStringLiteral("Arial"));
    QCOMPARE(changes.count(), 0);
    box.hidePopup();
    const int listed = box.count();
    box.showPopup();
    QCOMPARE(box.count(), listed);
    box.hidePopup();
  }

  // A session bus can be found from its address, from the bus socket in
  // the runtime folder, or by a bus launcher in the path or the launcher's
  // own folder; otherwise the bus library could only fork for nothing.
  void whetherASessionBusCanBeFound() {
    QTemporaryDir dir;
    const QByteArray root = dir.path().toLocal8Bit();
    QDir(dir.path()).mkpath(QStringLiteral("runtime"));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QDir(dir.path()).mkpath(QStringLiteral("empty"));
    const QByteArray runtime = root + "/runtime", bin = root + "/bin", empty = root + "/empty";
    WriteBytes(dir.filePath(QStringLiteral("bin/dbus-launch")), "#!/bin/sh\n");
    QVERIFY(!NoSessionBusCanBeFound("unix:path=/run/user/1000/bus", nullptr, nullptr, nullptr));
    QVERIFY(NoSessionBusCanBeFound("", runtime.constData(), empty.constData(), empty.constData()));
    QVERIFY(NoSessionBusCanBeFound(nullptr, nullptr, nullptr, nullptr));
    // Not executable: the launcher cannot be started.
    QVERIFY(NoSessionBusCanBeFound(nullptr, runtime.constData(), ("::" + bin).constData(), empty.constData()));
    QFile(dir.filePath(QStringLiteral("bin/dbus-launch"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(!NoSessionBusCanBeFound(nullptr, runtime.constData(), (empty + "::" + bin).constData(), empty.constData()));
    QVERIFY(!NoSessionBusCanBeFound(nullptr, runtime.constData(), nullptr, bin.constData()));
    WriteBytes(dir.filePath(QStringLiteral("runtime/bus")), "");
    QVERIFY(!NoSessionBusCanBeFound(nullptr, runtime.constData(), empty.constData(), empty.constData()));
  }

  // Where nothing can give a bus, a missing one is named for the editor
  // alone: the programs it starts see the environment it was given.
  void aMissingBusIsNamedForTheEditorAlone() {
    if (!NoSessionBusCanBeFound(nullptr, nullptr, nullptr, "/usr/bin")) QSKIP("this machine has a bus launcher");
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS"), runtime = qgetenv("XDG_RUNTIME_DIR"),
                     path = qgetenv("PATH");
    QTemporaryDir empty;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("PATH", empty.path().toLocal8Bit());
    NameMissingSessionBus();
    const QByteArray named = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QProcessEnvironment children = ChildProcessEnvironment();
    for (const auto& [name, value] : {std::pair{"DBUS_SESSION_BUS_ADDRESS", address}, {"XDG_RUNTIME_DIR", runtime}}) {
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
    }
    qputenv("PATH", path);
    QVERIFY(named.startsWith("unix:path=/dev/null/"));
    QVERIFY(!children.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    QCOMPARE(children.value(QStringLiteral("PATH")), empty.path());
  }

  // A caption label takes the sizes a plain label of the same text, face,
  // frame and margins has, for one line or several; rich text and no text
  // are sized by the plain label's own rules.
  void aCaptionLabelIsSizedAsAPlainLabel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("setup");
    const QStringList texts{QStringLiteral("Толщина"), QStringLiteral("**Две** *строки*"), QStringLiteral("<-- 0  История  0 -->"), QStringLiteral(" Кернинг "),
                            QStringLiteral("x"), QString(), QStringLiteral("Две\nстроки"), QStringLiteral("<b>жирно</b>")};
    const char* setups[] = {"plain", "small face", "sunken panel", "right", "centred", "margin", "indent", "minimum",
                            "markdown"};
    for (const QString& text : texts)
      for (int i = 0; i < 9; ++i) QTest::addRow("%s %s", qPrintable(text), setups[i]) << text << i;
  }
  void aCaptionLabelIsSizedAsAPlainLabel() {
    QFETCH(QString, text);
    QFETCH(int, setup);
    QWidget page;
    auto* plain = new QLabel(text, &page);
    auto* caption = new CaptionLabel(text, &page);
    for (QLabel* l : {plain, static_cast<QLabel*>(caption)}) {
      switch (setup) {
        case 1: UseSmallFace(l); break;
        case 2:
          l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
          l->setContentsMargins(2, 0, 2, 0);
          UseSmallFace(l);
          break;
        case 3: l->setAlignment(Qt::AlignRight | Qt::AlignTop); break;
        case 4: l->setAlignment(Qt::AlignCenter); break;
        case 5: l->setMargin(3); break;
        case 6: l->setIndent(5); l->setAlignment(Qt::AlignLeft | Qt::AlignBottom); break;
        case 7: l->setMinimumSize(60, 30); break;
        case 8: l->setTextFormat(Qt::MarkdownText); break;
      }
    }
    page.show();
    QCOMPARE(caption->sizeHint(), plain->sizeHint());
    QCOMPARE(caption->minimumSizeHint(), plain->minimumSizeHint());
    plain->setText(text + QStringLiteral(" 123"));
    caption->setText(text + QStringLiteral(" 123"));
    QCOMPARE(caption->sizeHint(), plain->sizeHint());
    UseSmallFace(plain);
    UseSmallFace(caption);
    QCOMPARE(caption->minimumSizeHint(), plain->minimumSizeHint());
  }

  // A generic interface face becomes the installed family the toolkit
  // itself shows for it; an installed family is left as it is.
  void aGenericFaceBecomesTheFamilyTheToolkitShows_data() {
    QTest::addColumn<QString>("family");
    for (const char* family : {"Sans Serif", "sans-serif", "Serif", "Monospace"})
      QTest::newRow(family) << QString::fromLatin1(family);
  }
  void aGenericFaceBecomesTheFamilyTheToolkitShows() {
    QFETCH(QString, family);
    const QString installed = QString::fromStdString(InstalledFamilyFor(family.toStdString()));
    QCOMPARE(installed, QFontInfo(QFont(family)).family());
    QVERIFY(QFontDatabase::hasFamily(installed));
    QCOMPARE(InstalledFamilyFor(installed.toStdString()), std::string());
    QCOMPARE(InstalledFamilyFor("liberation sans"), std::string());
  }

  // Started with the application, the warm-up gives the application that
  // family at the application's size.
  void theInterfaceTakesTheInstalledFamily() {
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 11));
    {
      FontWarmUp fonts;
      fonts.ApplicationReady();
      fonts.UseInstalledInterfaceFace();
    }
    const QFont face = QApplication::font();
    QApplication::setFont(before);
    QCOMPARE(face.family(), QFontInfo(QFont(QStringLiteral("Sans Serif"), 11)).family());
    QCOMPARE(face.pointSize(), 11);
  }

  // A symbol box takes its face when it first shows; a face set directly
  // meanwhile replaces the waiting one.
  void aSymbolBoxTakesItsFaceWhenItShows() {
    QWidget page;
    auto* box = new SymbolComboBox(&page);
    const QString standard = box->font().family();
    box->SetFace(QFont(QStringLiteral("Webdings"), 14));
    QCOMPARE(box->font().family(), standard);
    QCOMPARE(box->Face().family(), QStringLiteral("Webdings"));
    page.show();
    QCOMPARE(box->font().family(), QStringLiteral("Webdings"));
    QCOMPARE(box->font().pointSize(), 14);
    box->SetFace(QFont(QStringLiteral("Wingdings"), 12));  // shown: at once
    QCOMPARE(box->font().family(), QStringLiteral("Wingdings"));

    QWidget other;
    auto* waiting = new SymbolComboBox(&other);
    waiting->SetFace(QFont(QStringLiteral("Webdings"), 14));
    waiting->setFont(QFont(QStringLiteral("Wingdings 2"), 14));
    QCOMPARE(waiting->Face().family(), QStringLiteral("Wingdings 2"));
    other.show();
    QCOMPARE(waiting->font().family(), QStringLiteral("Wingdings 2"));
  }

  void cursorsAndTheSplashPicture() {
    for (const char* name : {"FILL", "DROP", "CROSS"}) {
      const QCursor c = LoadCursorResource(name);
      QCOMPARE(c.shape(), Qt::BitmapCursor);
      QCOMPARE(c.pixmap().size(), QSize(32, 32));
      QVERIFY(QRect(0, 0, 32, 32).contains(c.hotSpot()));
    }
    QCOMPARE(ResourcePicture("SPLASH").size(), QSize(263, 283));
    SetCursorSlot(crFill, LoadCursorResource("FILL"));
    ImageControl control;
    control.SetCursorIndex(crFill);
    QCOMPARE(control.CursorIndex(), crFill);
    QCOMPARE(control.cursor().shape(), Qt::BitmapCursor);
  }

  void theSplashFadesWhenThePointerMovesOverIt() {
    TForm3 splash;
    splash.ShowSplash();
    QVERIFY(splash.isVisible());
    QCOMPARE(splash.size(), QSize(263, 283));
    QTest::mouseMove(&splash, QPoint(100, 100));
    QVERIFY(splash.Fading());
    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
    QCOMPARE(splash.fadeStep, 260);
  }

  // The splash lies on top: a dialog opened while it is up would lie under it,
  // and with the dialog modal, the pointer could no longer fade it.
  void theSplashMakesWayForADialog() {
    TForm3 splash;
    splash.ShowSplash();
    QDialog dialog;
    bool fadingWhileOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
      fadingWhileOpen = splash.Fading();
      dialog.reject();
    });
    dialog.exec();
    QVERIFY(fadingWhileOpen);
    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
    // A window that is not modal leaves it alone.
    splash.ShowSplash();
    QWidget other;
    other.show();
    QVERIFY(!splash.Fading());
    QVERIFY(splash.isVisible());
  }

  void theAboutBoxListsTheKeysAndChangesItsOpacity() {
    TAbout about(nullptr);
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.Keys->rowCount(), 13);
    QCOMPARE(about.Keys->horizontalHeaderItem(0)->text(), QStringLiteral("Key"));
    QCOMPARE(about.Keys->horizontalHeaderItem(1)->text(), QStringLiteral("Назначение"));
    QCOMPARE(about.Keys->item(12, 0)->text(), QStringLiteral("Enter"));
    QCOMPARE(about.Keys->item(12, 1)->text(), QStringLiteral("Включить режим выбора цвета из рисунка"));
    QCOMPARE(about.opacity, 240);
    struct Turn {
      int delta, times, expected;
    };
    for (const Turn& t : {Turn{120, 10, 255}, Turn{-120, 100, 50}, Turn{120, 1, 55}}) {
      for (int i = 0; i < t.times; ++i) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, t.delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&about, &wheel);
      }
      QCOMPARE(about.opacity, t.expected);
    }
    QTest::mouseClick(&about, Qt::MiddleButton);
    QVERIFY(!about.translucent);
    QTest::mouseClick(&about, Qt::MiddleButton);
    QVERIFY(about.translucent);
    // Its own button closes it, also where the window has no frame.
    auto* ok = about.findChild<QDialogButtonBox*>();
    QVERIFY(ok && ok->buttons().size() == 1);
    QCOMPARE(ok->buttons().first()->text(), QStringLiteral("ОК"));
    about.show();
    ok->buttons().first()->click();
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());
  }
};

KV_WINDOW_TEST_MAIN(TestPlatformControls)
#include "test_platform_controls.moc"
