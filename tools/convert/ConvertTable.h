#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picture/Bitmap.h"

// korvelin-convert: each file of this folder describes what one format or
// one family of operations adds (its readers, writers, options and steps);
// main.cpp lists them in one table.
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
// A step between reading and writing (--bits, --rotate, ...), applied where
// its option stands among the arguments.
struct Operation {
  std::string option;
  std::function<void(Bitmap&, const std::string& value, const Options&)> apply;
};

struct Part {
  std::vector<Reader> readers;
  std::vector<Writer> writers;
  std::vector<OptionInfo> options;
  std::vector<Command> commands;
  std::vector<Operation> operations;
};

Part BmpPart();
Part PictureFormatsPart();
Part GifPart();
Part MetafilePart();
Part ImageOpsPart();
Part ScalePart();

std::string LowerExtension(const std::string& path);
int IntOption(const Options& options, const std::string& name, int fallback);

struct WidthHeight {
  int width = 0;
  int height = 0;
};
// "WIDTHxHEIGHT" (both at least 1) for `option`; anything else is refused
// with a message that shows `example`.
WidthHeight ParseWidthHeight(const std::string& option, const std::string& value, const std::string& example);

}  // namespace convert
