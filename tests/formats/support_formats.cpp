/*
 * Runs outside programs for the format tests and measures decoded pictures against reference
 * images. MakeFixtures goes through RunTool to have a shell script fill a folder, and tests then
 * read their inputs from the path it returns. Failures travel as values, not exceptions: an empty
 * path, -1, empty bytes, or a text saying where two pictures differ.
 */
#include "support_formats.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>

QString MakeFixtures(const QString& what, QString* error) {
  static QMap<QString, QString> made;
  if (made.contains(what)) return made[what];
  const QString dir = QStringLiteral(KV_BINARY_DIR "/tests/formats-fixtures/") + what;
  // The old folder goes first, so files left by an earlier run cannot pass for fresh fixtures.
  QDir(dir).removeRecursively();
  QByteArray out, err;
  const int code = RunTool(QStringLiteral("sh"), {QStringLiteral(KV_SOURCE_DIR "/tests/formats/make-fixtures.sh"), what, dir},
                           &out, &err);
  if (code != 0) {
    *error = QStringLiteral("make-fixtures.sh %1 failed (%2): %3").arg(what).arg(code).arg(QString::fromUtf8(err));
    return QString();
  }
  // Remembered only after success: a failed run leaves no entry, so the next call for the same
  // name runs the script again.
  made[what] = dir;
  return dir;
}

int RunTool(const QString& program, const QStringList& args, QByteArray* out, QByteArray* err) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) return -1;
  // A tool that reads its standard input sees the end of it at once instead of waiting for data.
  p.closeWriteChannel();
  p.waitForFinished(120000);
  if (out) *out = p.readAllStandardOutput();
  if (err) *err = p.readAllStandardError();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString CompareToImage(const Bitmap& b, const QImage& ref, int tolerance) {
  if (ref.isNull()) return QStringLiteral("the reference picture could not be read");
  if (b.Width() != ref.width() || b.Height() != ref.height())
    return QStringLiteral("size %1 x %2, expected %3 x %4").arg(b.Width()).arg(b.Height()).arg(ref.width()).arg(ref.height());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Colour c = b.Pixel(x, y);
      const QRgb r = ref.pixel(x, y);
      if (std::abs(RedOf(c) - qRed(r)) > tolerance || std::abs(GreenOf(c) - qGreen(r)) > tolerance ||
          std::abs(BlueOf(c) - qBlue(r)) > tolerance)
        return QStringLiteral("pixel (%1, %2) is %3,%4,%5, expected %6,%7,%8")
            .arg(x).arg(y).arg(RedOf(c)).arg(GreenOf(c)).arg(BlueOf(c)).arg(qRed(r)).arg(qGreen(r)).arg(qBlue(r));
    }
  return QString();
}

std::vector<uint8_t> ToVector(const QByteArray& b) {
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(b.constData()),
                              reinterpret_cast<const uint8_t*>(b.constData()) + b.size());
}
