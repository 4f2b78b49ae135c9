#pragma once
// Connects to the session bus on a thread of its own while the window is
// built. The toolkit asks the bus whether a global menu bar is there when
// the window's menu bar is made (and its accessibility bridge asks again
// when the window shows); without a running bus that first question starts
// the bus launcher and waits for it to fail, with one it waits for the
// connection. Asked here, the connection (or its failure, which the toolkit
// keeps) is ready before the menu bar is made. Make it after the
// application object: the bus code makes toolkit objects, and the first
// thread that makes one is taken for the main thread.
#include <QProcessEnvironment>
#include <thread>

class SessionBusWarmUp {
 public:
  SessionBusWarmUp();
  ~SessionBusWarmUp() { Finish(); }
  SessionBusWarmUp(const SessionBusWarmUp&) = delete;
  SessionBusWarmUp& operator=(const SessionBusWarmUp&) = delete;

  // Waits for the thread; before the application object goes.
  void Finish();

 private:
  std::thread thread_;
};

// True when nothing can give a session bus: no address in the environment
// (`address`), no bus socket in the user's runtime folder, no bus launcher
// in `path` (a PATH-like list) or in `launcherFolder`. The bus library then
// forks to start the launcher, which only fails.
bool NoSessionBusCanBeFound(const char* address, const char* runtimeFolder, const char* path,
                            const char* launcherFolder);

// Where no session bus can be found, names one that is not there, so that
// every question to the bus fails at once instead of forking the process
// for a launcher that is not installed. The fork, made while the window's
// libraries load, write-protects the whole process for a moment and costs
// the start 2-3 ms. Call first in main(), before any thread starts.
void NameMissingSessionBus();

// The environment for the programs the editor starts: its own, without
// the missing bus named by NameMissingSessionBus().
QProcessEnvironment ChildProcessEnvironment();
