#pragma once
// Connects to the session bus on a thread of its own while the application
// object is built. The toolkit asks the bus whether a global menu bar is
// there when the window's menu bar is made (and its accessibility bridge
// asks again when the window shows); without a running bus that first
// question starts the bus launcher and waits for it to fail, with one it
// waits for the connection. Asked here at the start, the connection (or its
// failure, which the toolkit keeps) is ready before the menu bar is made.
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
