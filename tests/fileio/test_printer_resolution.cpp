// Printing through a print server of the test's own: two PDF printers whose
// drivers say 300 and 600 dpi. One picture pixel is one dot of the printer's
// resolution, read back from the printed page with pdftoppm, and the job
// carries the document's name.
#include <cups/cups.h>

#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

#include "fileio/Printing.h"
#include "window/WindowTestSupport.h"

namespace {

// Returns the program's exit code, or -1 when it can't be started, runs past 60 seconds or
// crashes, so comparing with 0 covers every failure. Standard error is merged into `out`, which
// lets a failed check show the tool's own message; on a timeout `out` stays untouched.
int Run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return -1;
  if (out) *out = p.readAll();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A PostScript printer description whose device takes PDF as it comes, A4
// with a quarter-inch margin, at `dpi` (1200 offered too).
QByteArray PdfPrinterDescription(int dpi) {
  // One arg() call fills every %1, so 300 gives "300dpi" as the default and HWResolution[300 300].
  // The imageable area starts 18 points in; at 72 points to the inch that is the quarter inch, or
  // dpi / 4 dots, that the position check expects.
  return QStringLiteral(R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KVPDF.PPD"
*Manufacturer: "Korvelin"
*Product: "(Korvelin PDF)"
*ModelName: "Korvelin PDF %1"
*ShortNickName: "Korvelin PDF %1"
*NickName: "Korvelin PDF %1 dpi"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 20 AnySetup *Resolution
*DefaultResolution: %1dpi
*Resolution %1dpi/%1 dpi: "<</HWResolution[%1 %1]>>setpagedevice"
*Resolution 1200dpi/1200 dpi: "<</HWResolution[1200 1200]>>setpagedevice"
*CloseUI: *Resolution
)PPD")
      .arg(dpi)
      .toLatin1();
}

}  // namespace

// One server and its two queues serve all the tests: initTestCase sets them up, each test names a
// queue as "kv" plus its dpi, and cleanupTestCase stops the server.
class PrinterResolutionTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Declared after `dir`, so it is destroyed first and the server is gone before its folder is
  // removed.
  QProcess server;
  QString Path(const QString& tail) const { return dir.filePath(tail); }

 private slots:
  void initTestCase() {
    // A skip here skips every test of the class, while cleanupTestCase still runs.
    if (geteuid() != 0) QSKIP("the print server of the test runs as root");
    // The server's files, readable by the filters it runs as another user.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* sub : {"etc", "spool/tmp", "cache", "run", "log", "out"}) QDir().mkpath(Path(QLatin1String(sub)));
    const QString d = dir.path();
    WriteBytes(Path("etc/cups-files.conf"), QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                                           "CacheDir %1/cache\nStateDir %1/run\nServerBin /usr/lib/cups\n"
                                                           "DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                                                           "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                                           "FileDevice Yes\nSystemGroup root\n")
                                                .arg(d)
                                                .toUtf8());
    // The server listens only on a socket inside the temporary folder, which keeps it apart from
    // the system's own. PreserveJobHistory keeps finished jobs listed, and LastJobTitle depends on
    // that. The policy asks for no login, so lpadmin runs unattended.
    WriteBytes(Path("etc/cupsd.conf"), QStringLiteral("Listen %1/cups.sock\nLogLevel info\nWebInterface No\nBrowsing Off\n"
                                                      "PreserveJobHistory Yes\n"
                                                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                                      "</Policy>\n")
                                           .arg(d)
                                           .toUtf8());
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f cupsd stays in the foreground as this process's child; if it went into the
    // background, `server` would lose track of it and cleanupTestCase could not stop it.
    server.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), Path("etc/cupsd.conf"),
                                                     QStringLiteral("-s"), Path("etc/cups-files.conf")});
    QVERIFY2(server.waitForStarted(), "cupsd did not start");
    // Being started doesn't yet mean accepting requests: the socket file appears later, and
    // lpadmin needs it.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(Path("cups.sock")); }, 10000));
    // Before anything in this process asks the print system.
    qputenv("CUPS_SERVER", Path("cups.sock").toLocal8Bit());
    for (int dpi : {300, 600}) {
      const QString name = QStringLiteral("kv%1").arg(dpi);
      WriteBytes(Path(name + ".ppd"), PdfPrinterDescription(dpi));
      QByteArray out;
      // The -E must follow -p: there it enables the queue and lets it accept jobs, whereas before
      // -p it would ask for encryption. Queue kv300 writes to out/kv300.pdf, the file the printing
      // test reads.
      QVERIFY2(Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                               QStringLiteral("file://") + Path("out/" + name + ".pdf"),
                                               QStringLiteral("-P"), Path(name + ".ppd")},
                   &out) == 0,
               out.constData());
    }
  }

  void cleanupTestCase() {
    // Also the case when initTestCase skipped before starting the server.
    if (server.state() == QProcess::NotRunning) return;
    server.terminate();
    if (!server.waitForFinished(10000)) server.kill();
  }

  void theDriversResolutionIsTheQueues() {
    QCOMPARE(PrinterResolution(QStringLiteral("kv300")), 300);
    QCOMPARE(PrinterResolution(QStringLiteral("kv600")), 600);
    // A queue that doesn't exist gives 0, not a default resolution.
    QCOMPARE(PrinterResolution(QStringLiteral("no-such-printer")), 0);
  }

  // The first row has a non-ASCII document name, to see that it survives as the job title; the
  // second has none and expects the program's title instead.
  void aPicturePixelIsAPrinterDot_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("document");
    QTest::newRow("320 x 200 at 300 dpi") << 300 << 320 << 200 << QStringLiteral("Закат.bmp");
    // One inch square.
    QTest::newRow("600 x 600 at 600 dpi") << 600 << 600 << 600 << QString();
  }
  void aPicturePixelIsAPrinterDot() {
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, document);
    const QString printer = QStringLiteral("kv%1").arg(dpi);
    // The print command is given no queue, so both the server's default and PRINTER are pointed at
    // this row's printer before the editor is created.
    QCOMPARE(Run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), printer}), 0);
    qputenv("PRINTER", printer.toLatin1());
    RunningEditor editor;
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.SetPixel(x, y, RGB(255, 0, 0));
    editor->Image->SetPicture(picture);
    // Only the name is set and no such file is written; the job title is expected to be the name
    // without its folder.
    if (!document.isEmpty()) editor->pictureFileName = editor.folder.Path(document);
    const QString pdf = Path("out/" + printer + ".pdf");
    editor->Print1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    // Both conditions are needed: the file can have bytes while the job is still being written,
    // and the list of active jobs is also empty before the job has been sent.
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0 && LastJobDone(printer); }, 30000),
             "the job was not printed");

    QCOMPARE(LastJobTitle(printer), document.isEmpty() ? QStringLiteral("Vostrela's KORVELIN 3") : document);
    // Rendering at the printer's own dpi makes one image pixel one printer dot. At 300 dpi the
    // crop is 900 pixels a side, and the picture ends near 75 + 320 = 395 across, well inside it.
    // pdftoppm adds the .png to this name itself.
    const QString page = Path(printer + "-page");
    // The top-left three inches of the page are enough.
    QCOMPARE(Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-W"),
                                              QString::number(3 * dpi), QStringLiteral("-H"), QString::number(3 * dpi),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, page}),
             0);
    const QImage shot(page + ".png");
    QVERIFY(!shot.isNull());
    // Grows into the bounding box of all red pixels, since uniting a null rectangle with another
    // gives the other. If nothing red was printed it stays 0 x 0 and the size check fails with
    // that in its message.
    QRect red;
    for (int y = 0; y < shot.height(); ++y) {
      // Reading the row as QRgb relies on 32 bits per pixel, which is how Qt loads an RGB PNG.
      const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
      for (int x = 0; x < shot.width(); ++x)
        if (qRed(row[x]) > 200 && qGreen(row[x]) < 80) red |= QRect(x, y, 1, 1);
    }
    const QString seen = QStringLiteral("%1 x %2 at (%3, %4)").arg(red.width()).arg(red.height()).arg(red.left()).arg(red.top());
    // One pixel of slack in size allows for the renderer's edges. A picture scaled to another
    // resolution would miss by far more: 320 dots taken as 600 dpi would show as 160 here.
    QVERIFY2(qAbs(red.width() - width) <= 1 && qAbs(red.height() - height) <= 1, qPrintable(seen));
    // At the top-left of the printable area, a quarter inch in.
    QVERIFY2(qAbs(red.left() - dpi / 4) <= 2 && qAbs(red.top() - dpi / 4) <= 2, qPrintable(seen));
    qunsetenv("PRINTER");
  }

 private:
  // True when the queue has no pending or running job of any user, which also holds before the
  // first job. A failed request returns -1 and so counts as not done.
  static bool LastJobDone(const QString& printer) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs(&jobs, printer.toLatin1().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n == 0;
  }
  // Picks the finished job with the highest id, as ids grow with each job, so the result doesn't
  // rest on the order of the list. With no finished job the title is empty.
  static QString LastJobTitle(const QString& printer) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs(&jobs, printer.toLatin1().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    QString title;
    int newest = -1;
    for (int i = 0; i < n; ++i)
      if (jobs[i].id > newest) {
        newest = jobs[i].id;
        title = QString::fromUtf8(jobs[i].title);
      }
    // The job titles belong to this array; `title` already holds its own converted copy.
    cupsFreeJobs(n, jobs);
    return title;
  }
};

QTEST_MAIN(PrinterResolutionTest)
#include "test_printer_resolution.moc"
