#pragma once
// Printing the picture on the default printer, one picture pixel to one
// device pixel of the printer's own resolution, at the top-left of the
// printable area, without a dialog.
#include <QString>
#include <functional>

#include "picture/Bitmap.h"

class QPrinter;

// Prints on `printer` as it is set up; std::runtime_error when the job
// cannot be started.
void PrintPicture(const Bitmap& picture, QPrinter& printer);
// Prints on the default printer at its resolution, the job named
// `documentName`; std::runtime_error when there is none.
void PrintOnDefaultPrinter(const Bitmap& picture, const QString& documentName);

// The default resolution of a print queue in dots per inch, as its driver
// (the PPD) gives it; 0 when the print system does not know the queue.
int PrinterResolution(const QString& printerName);

// The name a print job of the document gets: the picture's file name, the
// application's title for a picture never saved.
QString PrintJobName(const QString& pictureFileName);

// Test hook: sets up the printer in place of the default one (a PDF file).
using PrinterHook = std::function<void(QPrinter&)>;
void SetPrinterHook(PrinterHook hook);
