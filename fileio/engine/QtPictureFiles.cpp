#include "fileio/engine/QtPictureFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <stdexcept>

#include "formats/FormatLimits.h"
#include "formats/Png.h"
#include "formats/files/InputFile.h"
#include "formats/files/Messages.h"
#include "formats/files/SafeFile.h"

namespace fileio {
namespace {

QStringList Suffixes(const QList<QByteArray>& formats) {
  QStringList out;
  for (const QByteArray& f : formats) {
    const QString s = QString::fromLatin1(f).toLower();
    // Lower-casing can make two format names equal; the first is kept, in the order given.
    if (!out.contains(s)) out << s;
  }
  return out;
}

std::runtime_error Failure(const QString& path, const QString& reason) {
  return std::runtime_error((path + QStringLiteral(": ") + reason).toStdString());
}

// The toolkit's reader of the file's kind; PNG files are read by libpng
// itself, which then keeps its warnings and errors to us instead of the
// terminal.
QImage ReadImage(const QString& path, const std::string& name) {
  {
    uint8_t head[8];
    const formats::InputFile file(path.toStdString());
    if (formats::IsPng(head, file.ReadAll(head, sizeof head))) {
      const std::vector<uint8_t> bytes = formats::ReadWholeFile(path.toStdString());
      QImage image = formats::DecodePngImage(
          bytes.data(), bytes.size(), [&](uint32_t w, uint32_t h) { formats::CheckPictureSize(name.c_str(), w, h); });
      if (image.isNull()) throw std::runtime_error(formats::Tr("Damaged PNG file"));
      return image;
    }
  }
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid()) formats::CheckPictureSize(name.c_str(), size.width(), size.height());
  // The toolkit's own guard against huge pictures, as large as ours (eight
  // bytes a pixel for 16-bit channels).
  const uint64_t megabytes = formats::MaxPixels() * 8 / (1024 * 1024) + 1;
  if (QImageReader::allocationLimit() < int(megabytes)) QImageReader::setAllocationLimit(int(megabytes));
  QImage image = reader.read();
  if (image.isNull()) throw Failure(path, reader.errorString());
  return image;
}

}  // namespace

QStringList ReadableSuffixes() { return Suffixes(QImageReader::supportedImageFormats()); }
QStringList WritableSuffixes() { return Suffixes(QImageWriter::supportedImageFormats()); }

Bitmap ReadQtPicture(const QString& path) {
  // A pipe or a device under a picture's name is refused (by InputFile)
  // before the toolkit opens it, and waits on it or reads it without end.
  const std::string name = QFileInfo(path).fileName().toStdString();
  QImage image = ReadImage(path, name);
  formats::CheckPictureSize(name.c_str(), image.width(), image.height());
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
    throw std::runtime_error(formats::Tr("{1}: this kind of picture cannot be written", {path.toStdString()}));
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
