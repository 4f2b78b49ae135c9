#include "fileio/Printing.h"

#include <cups/cups.h>

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

#include "platform/Captions.h"

namespace {

// Built at the first call, so SetPrinterHook works even during static initialisation elsewhere.
PrinterHook& Hook() {
  static PrinterHook hook;
  return hook;
}

}  // namespace

void SetPrinterHook(PrinterHook hook) { Hook() = std::move(hook); }

int PrinterResolution(const QString& printerName) {
  const QByteArray name = printerName.toLocal8Bit();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest) return 0;
  int dpi = 0;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    if (ipp_attribute_t* res = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
      ipp_res_t units = IPP_RES_PER_INCH;
      int y = 0;
      const int x = ippGetResolution(res, 0, &y, &units);
      // Dots per centimetre come from drivers of metric printers.
      dpi = units == IPP_RES_PER_CM ? int(x * 2.54 + 0.5) : x;
    }
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return dpi > 0 && dpi <= 9600 ? dpi : 0;
}

QString PrintJobName(const QString& pictureFileName) {
  const QString name = QFileInfo(pictureFileName).fileName();
  return name.isEmpty() ? kApplicationTitle : name;
}

void PrintPicture(const Bitmap& picture, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer))
    throw std::runtime_error(("Не удалось начать печать на принтере \"" + printer.printerName() + "\".").toStdString());
  // The painter's units are the printer's device pixels; 4- and 8-bit
  // pictures are drawn through their colour table.
  painter.drawImage(QPoint(0, 0), picture.Image());
  // Called explicitly because the painter's destructor would discard the result.
  if (!painter.end()) throw std::runtime_error("Ошибка принтера: страница не напечатана.");
}

void PrintOnDefaultPrinter(const Bitmap& picture, const QString& documentName) {
  QPrinter printer(QPrinter::HighResolution);
  if (Hook()) {
    Hook()(printer);
  } else {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw std::runtime_error("Принтер не установлен: печатать не на чем.");
    printer.setPrinterName(info.printerName());
    // The toolkit's high resolution is a fixed 1200 dpi, whatever the
    // printer: a picture pixel is a dot of the printer's own resolution.
    if (const int dpi = PrinterResolution(info.printerName())) printer.setResolution(dpi);
  }
  printer.setDocName(documentName);
  PrintPicture(picture, printer);
}
