#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picture/Bitmap.h"

// korvelin-convert: every format adds its reader, writer and options from a
// file of its own in this folder through a static Registration.
namespace convert {

using Options = std::map<std::string, std::string>;  // "--quality" -> "70"; flags map to ""

struct Reader {
  std::vector<std::string> extensions;  // lower case, with the dot: ".bmp"
  std::function<Bitmap(const std::string& path, const Options&)> read;
};
struct Writer {
  std::vector<std::string> extensions;
  std::function<void(const Bitmap&, const std::string& path, const Options&)> write;
};
// An option this tool accepts; `takesValue` false for plain flags.
struct OptionInfo {
  std::string name;
  bool takesValue = true;
  std::string help;
};
// A command that replaces the IN OUT conversion when its flag is given,
// e.g. "--icon-count FILE"; returns the exit code.
struct Command {
  std::string flag;
  std::string help;
  std::function<int(const std::vector<std::string>& args)> run;
};
// A step between reading and writing (--bits, --rotate, ...), applied in the
// order of registration when its option is present.
struct Operation {
  std::string option;
  std::function<void(Bitmap&, const std::string& value, const Options&)> apply;
};

struct Registration {
  explicit Registration(Reader r);
  explicit Registration(Writer w);
  explicit Registration(OptionInfo o);
  explicit Registration(Command c);
  explicit Registration(Operation o);
};

std::string LowerExtension(const std::string& path);
int IntOption(const Options& options, const std::string& name, int fallback);

}  // namespace convert
