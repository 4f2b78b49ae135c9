/*
 * Opens the session bus connection on a background thread and spares the process the search for a
 * bus that cannot be found. NameMissingSessionBus changes the process environment and sets a flag,
 * which ChildProcessEnvironment reads to hide that change from child programs.
 */
#include "platform/SessionBusWarmUp.h"

#include <QDBusConnection>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A socket path that cannot exist: /dev/null is no folder.
constexpr char kMissingBus[] = "unix:path=/dev/null/no-session-bus";
constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
bool namedMissingBus = false;

}  // namespace

SessionBusWarmUp::SessionBusWarmUp() {
  thread_ = std::thread([] { QDBusConnection::sessionBus(); });
}

void SessionBusWarmUp::Finish() {
  // joinable() is false after the first join, so an explicit Finish() and the one from the
  // destructor can both run.
  if (thread_.joinable()) thread_.join();
}

bool NoSessionBusCanBeFound(const char* address, const char* runtimeFolder, const char* path,
                            const char* launcherFolder) {
  if (address && *address) return false;
  if (runtimeFolder && *runtimeFolder && access((std::string(runtimeFolder) + "/bus").c_str(), F_OK) == 0)
    return false;
  const std::string folders = std::string(path ? path : "") + ":" + (launcherFolder ? launcherFolder : "");
  size_t start = 0;
  // Empty entries, as in "/a::/b", are skipped. The loop ends because the last entry moves start
  // to size() + 1.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && access((folder + "/dbus-launch").c_str(), X_OK) == 0) return false;
    start = end + 1;
  }
  return true;
}

void NameMissingSessionBus() {
  // The bus library starts the launcher from the folder it was built for.
  if (!NoSessionBusCanBeFound(std::getenv(kAddressVariable), std::getenv("XDG_RUNTIME_DIR"), std::getenv("PATH"),
                              "/usr/bin"))
    return;
  setenv(kAddressVariable, kMissingBus, 0);
  namedMissingBus = true;
}

QProcessEnvironment ChildProcessEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removed only when named here, so a real address still reaches the child.
  if (namedMissingBus) environment.remove(QString::fromLatin1(kAddressVariable));
  return environment;
}
