#pragma once
// Reads the installed fonts on a thread of its own while the window is
// built. Fontconfig's configuration and caches, and then the toolkit's list
// of every installed face, take longer than building the whole window, and
// the first text measured waits for both; begun before the application
// object exists, most of it is done by the time a text is first measured.
// The toolkit's font list is guarded for use from any thread.
#include <future>
#include <thread>

class FontWarmUp {
 public:
  FontWarmUp();                   // starts reading fontconfig's configuration
  ~FontWarmUp() { Finish(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // The application object exists: the toolkit's font list can be read.
  void ApplicationReady();
  // Waits for the thread; before the application object goes.
  void Finish();

 private:
  std::promise<bool> ready_;
  bool told_ = false;
  std::thread thread_;
};
