#pragma once
// Printing the picture on the default printer, one picture pixel to one
// device pixel at the top-left of the printable area, without a dialog.
#include <functional>

#include "picture/Bitmap.h"

class QPrinter;

// Prints on `printer` as it is set up; std::runtime_error when the job
// cannot be started.
void PrintPicture(const Bitmap& picture, QPrinter& printer);
// Prints on the default printer; std::runtime_error when there is none.
void PrintOnDefaultPrinter(const Bitmap& picture);

// Test hook: sets up the printer in place of the default one (a PDF file).
using PrinterHook = std::function<void(QPrinter&)>;
void SetPrinterHook(PrinterHook hook);
