/*
 * Looks up fonts on a worker thread that trades two values with the main thread. ready_ brings it
 * the interface family, or nothing as the sign to stop, and installed_ brings back the replacement
 * family. The thread waits for ready_ before it answers, so ApplicationReady() has to come before
 * UseInstalledInterfaceFace().
 */
#include "platform/FontWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <fontconfig/fontconfig.h>
#include <strings.h>

std::string InstalledFamilyFor(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string installed;
  FcChar8* name = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) != 0)
    installed = reinterpret_cast<const char*>(name);
  // name points into match, so it is copied into installed before match is destroyed.
  if (match) FcPatternDestroy(match);
  return installed;
}

FontWarmUp::FontWarmUp() {
  std::future<std::optional<std::string>> ready = ready_.get_future();
  std::promise<std::string> installed;
  installed_ = installed.get_future();
  thread_ = std::thread([ready = std::move(ready), installed = std::move(installed)]() mutable {
    FcInit();
    // While the application object is made: the face the toolkit gives the
    // interface when the desktop names none, so that it is ready by the
    // time the window asks.
    const std::string usual = "Sans Serif";
    const std::string usualInstalled = InstalledFamilyFor(usual);
    const std::optional<std::string> family = ready.get();
    // An empty answer means that the application's font stays as it is.
    installed.set_value(!family ? std::string() : *family == usual ? usualInstalled : InstalledFamilyFor(*family));
    if (family) QFontDatabase::families();
  });
}

void FontWarmUp::ApplicationReady() {
  if (told_) return;
  told_ = true;
  ready_.set_value(QApplication::font().family().toStdString());
}

void FontWarmUp::UseInstalledInterfaceFace() {
  // get() leaves the future invalid, so a second call ends here.
  if (!installed_.valid()) return;
  const std::string installed = installed_.get();
  if (installed.empty()) return;
  QFont face = QApplication::font();
  face.setFamily(QString::fromStdString(installed));
  QApplication::setFont(face);
}

void FontWarmUp::Finish() {
  // A thread still waiting in ready.get() would never end, and join() would hang.
  if (!told_) {
    told_ = true;
    ready_.set_value(std::nullopt);
  }
  if (thread_.joinable()) thread_.join();
}
