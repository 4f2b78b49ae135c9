#include "platform/FontWarmUp.h"

#include <QFontDatabase>
#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp() {
  std::future<bool> ready = ready_.get_future();
  thread_ = std::thread([ready = std::move(ready)]() mutable {
    FcInit();
    if (ready.get()) QFontDatabase::families();
  });
}

void FontWarmUp::Finish() {
  if (!told_) {
    told_ = true;
    ready_.set_value(false);
  }
  if (thread_.joinable()) thread_.join();
}

void FontWarmUp::ApplicationReady() {
  if (told_) return;
  told_ = true;
  ready_.set_value(true);
}
