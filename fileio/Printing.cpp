/*
 * Draws a bitmap at the origin of a print job, on a printer set up either by the hook or from the
 * system's default. Failing to find, start or finish on the printer ends in std::runtime_error.
 */
#include "fileio/Printing.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace {

// Built at the first call, so SetPrinterHook works even during static initialisation elsewhere.
PrinterHook& Hook() {
  static PrinterHook hook;
  return hook;
}

}  // namespace

void SetPrinterHook(PrinterHook hook) { Hook() = std::move(hook); }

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

void PrintOnDefaultPrinter(const Bitmap& picture) {
  QPrinter printer(QPrinter::HighResolution);
  if (Hook()) {
    Hook()(printer);
  } else {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw std::runtime_error("Принтер не установлен: печатать не на чем.");
    printer.setPrinterName(info.printerName());
  }
  PrintPicture(picture, printer);
}
