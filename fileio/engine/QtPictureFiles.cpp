#include "fileio/engine/QtPictureFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <stdexcept>

#include "formats/FormatLimits.h"
#include "formats/files/InputFile.h"
#include "formats/files/SafeFile.h"

namespace fileio {
namespace {

QStringList Suffixes(const QList<QByteArray>& formats) {
  QStringList out;
  for (const QByteArray& f : formats) {
    const QString s = QString::fromLatin1(f).toLower();
    if (!out.contains(s)) out << s;
  }
  return out;
}

std::runtime_error Failure(const QString& path, const QString& reason) {
  return std::runtime_error((path + QStringLiteral(": ") + reason).toStdString());
}

}  // namespace

QStringList ReadableSuffixes() { return Suffixes(QImageReader::supportedImageFormats()); }
QStringList WritableSuffixes() { return Suffixes(QImageWriter::supportedImageFormats()); }

Bitmap ReadQtPicture(const QString& path) {
  // A pipe or a device under a picture's name is refused before the
  // toolkit opens it (and waits on it, or reads it without end).
  { const formats::InputFile regular(path.toStdString()); }
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid()) formats::CheckPictureSize(QFileInfo(path).fileName().toUtf8().constData(), size.width(), size.height());
  // The toolkit's own guard against huge pictures, as large as ours (eight
  // bytes a pixel for 16-bit channels).
  const uint64_t megabytes = formats::MaxPixels() * 8 / (1024 * 1024) + 1;
  if (QImageReader::allocationLimit() < int(megabytes)) QImageReader::setAllocationLimit(int(megabytes));
  QImage image = reader.read();
  if (image.isNull()) throw Failure(path, reader.errorString());
  formats::CheckPictureSize(QFileInfo(path).fileName().toUtf8().constData(), image.width(), image.height());
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    image = flat;
  }
  return Bitmap::FromQImage(image);
}

void WriteQtPicture(const Bitmap& picture, const QString& path) {
  const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  if (!QImageWriter::supportedImageFormats().contains(format))
    throw Failure(path, QStringLiteral("this kind of picture cannot be written"));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  const QImage image = picture.ToRgb32().convertToFormat(QImage::Format_RGB888);
  if (!writer.write(image)) throw Failure(path, writer.errorString());
  formats::SafeFile file(path.toStdString());
  file.Reserve(uint64_t(bytes.size()));
  file.Write(bytes.constData(), size_t(bytes.size()));
  file.Commit();
}

}  // namespace fileio
