#pragma once
// Reads the installed fonts on a thread of its own while the window is
// built. Fontconfig's configuration and caches, and then the toolkit's list
// of every installed face, take longer than building the whole window, and
// the first text measured waits for both; begun before the application
// object exists, most of it is done by the time a text is first measured.
// The toolkit's font list is guarded for use from any thread.
#include <future>
#include <optional>
#include <string>
#include <thread>

class FontWarmUp {
 public:
  FontWarmUp();                   // starts reading fontconfig's configuration
  ~FontWarmUp() { Finish(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // The application object exists: the interface face's family is resolved
  // and the toolkit's font list read.
  void ApplicationReady();
  // Gives the application the installed family that fontconfig chooses for
  // the interface face when the desktop names a generic one ("Sans Serif"
  // without a desktop's settings). The toolkit finds no such family in its
  // list and sorts every installed font to replace it, once for Latin and
  // once for Cyrillic text; fontconfig's one match gives the same face.
  // Waits for the thread's match; call after ApplicationReady().
  void UseInstalledInterfaceFace();
  // Waits for the thread; before the application object goes.
  void Finish();

 private:
  std::promise<std::optional<std::string>> ready_;  // the interface family, or nothing: stop
  std::future<std::string> installed_;
  bool told_ = false;
  std::thread thread_;
};

// The installed family fontconfig chooses for `family`, or "" when `family`
// is installed itself (or nothing matches).
std::string InstalledFamilyFor(const std::string& family);
