/*
 * Translates the exception in flight into a runtime_error naming the file.
 */
#include "fileio/engine/FileMessages.h"

#include <new>
#include <stdexcept>
#include <string>

namespace fileio {

void RethrowAboutFile(formats::FileAction action, const QString& path) {
  const std::string file = path.toStdString();
  try {
    // Needs an exception being handled; a bare throw without one ends the program.
    throw;
  } catch (const std::bad_alloc&) {
    throw std::runtime_error(formats::AboutFile(action, file, formats::Tr("Not enough memory")));
  } catch (const std::exception& e) {
    throw std::runtime_error(formats::AboutFile(action, file, e.what()));
  }
}

}  // namespace fileio
