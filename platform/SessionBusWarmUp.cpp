#include "platform/SessionBusWarmUp.h"

#include <QDBusConnection>

SessionBusWarmUp::SessionBusWarmUp() {
  thread_ = std::thread([] { QDBusConnection::sessionBus(); });
}

void SessionBusWarmUp::Finish() {
  if (thread_.joinable()) thread_.join();
}
