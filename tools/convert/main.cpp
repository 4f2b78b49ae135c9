/*
 * Runs the converter: takes the command line apart, reads one picture, applies the requested steps
 * and writes the result. What it can read, write and do comes from Registration objects
 * constructed in the other sources, which all push into one shared registry that Run then
 * searches. A command flag among the arguments takes the place of the conversion. Errors travel as
 * exceptions to main, which prints one line and returns 1.
 */
#include <cctype>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "tools/convert/ConvertRegistry.h"

namespace convert {
namespace {

struct Registry {
  std::vector<Reader> readers;
  std::vector<Writer> writers;
  std::vector<OptionInfo> options;
  std::vector<Command> commands;
  std::vector<Operation> operations;
};

// A static inside a function is built at its first use. Registration objects in other source files
// may be constructed before the globals of this one, and a plain global registry might not exist
// yet when they push into it.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

// The first entry with the extension wins, and ext must already be in lower case. The pointer
// leads into the registry's own vector, so it holds only while nothing more is registered.
template <class T>
const T* Find(const std::vector<T>& list, const std::string& ext) {
  for (const T& item : list)
    for (const std::string& e : item.extensions)
      if (e == ext) return &item;
  return nullptr;
}

const char kUsage[] = "usage: korvelin-convert IN OUT [options]";

void Help() {
  std::cout << kUsage << "\n";
  for (const OptionInfo& o : TheRegistry().options)
    std::cout << "  " << o.name << (o.takesValue ? " VALUE" : "") << "  " << o.help << "\n";
  for (const Command& c : TheRegistry().commands) std::cout << "  " << c.flag << "  " << c.help << "\n";
}

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    Help();
    return 0;
  }
  // Commands are looked for before options are parsed, so the arguments after the flag need not be
  // known options.
  for (size_t i = 0; i < args.size(); ++i)
    for (const Command& c : TheRegistry().commands)
      if (args[i] == c.flag) return c.run(std::vector<std::string>(args.begin() + i + 1, args.end()));

  std::vector<std::string> files;
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // rfind from position 0 can match only at the very start, so this tests for a leading "--". An
    // argument with a single dash counts as a file name.
    if (a.rfind("--", 0) != 0) {
      files.push_back(a);
      continue;
    }
    const OptionInfo* info = nullptr;
    for (const OptionInfo& o : TheRegistry().options)
      if (o.name == a) info = &o;
    if (!info) throw std::runtime_error("unknown option " + a);
    if (info->takesValue) {
      if (i + 1 >= args.size()) throw std::runtime_error("option " + a + " needs a value");
      // The next argument is taken whatever it looks like, which lets "--rotate -90" work. When an
      // option is repeated, the last value stays.
      options[a] = args[++i];
    } else {
      options[a] = "";
    }
  }
  // A wrong count of file names is an error like any other: one line, exit code 1.
  if (files.size() != 2)
    throw std::runtime_error("needs an input and an output file name, not " + std::to_string(files.size()) +
                             " (usage: korvelin-convert IN OUT [options]; --help lists the options)");
  // Reader and writer are both found before anything is read, so an output type that can't be
  // written is refused without loading the input.
  const Reader* reader = Find(TheRegistry().readers, LowerExtension(files[0]));
  if (!reader) throw std::runtime_error("cannot read files of this type: " + files[0]);
  const Writer* writer = Find(TheRegistry().writers, LowerExtension(files[1]));
  if (!writer) throw std::runtime_error("cannot write files of this type: " + files[1]);
  Bitmap picture = reader->read(files[0], options);
  // Walking the operations and not the arguments gives a fixed order, whatever order the options
  // were typed in.
  for (const Operation& op : TheRegistry().operations) {
    auto it = options.find(op.option);
    if (it != options.end()) op.apply(picture, it->second, options);
  }
  writer->write(picture, files[1], options);
  return 0;
}

}  // namespace

Registration::Registration(Reader r) { TheRegistry().readers.push_back(std::move(r)); }
Registration::Registration(Writer w) { TheRegistry().writers.push_back(std::move(w)); }
Registration::Registration(OptionInfo o) { TheRegistry().options.push_back(std::move(o)); }
Registration::Registration(Command c) { TheRegistry().commands.push_back(std::move(c)); }
Registration::Registration(Operation o) { TheRegistry().operations.push_back(std::move(o)); }

// Gives the extension with its dot, in lower case: "a/B.JPG" yields ".jpg". A dot before the last
// slash belongs to a directory, so "v1.2/photo" yields an empty string.
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // tolower is defined only for unsigned char values and EOF, and a plain char can be negative for
  // bytes outside ASCII.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

int IntOption(const Options& options, const std::string& name, int fallback) {
  auto it = options.find(name);
  if (it == options.end()) return fallback;
  try {
    size_t used = 0;
    int v = std::stoi(it->second, &used);
    // For "12px" stoi stops after 2 of 4 characters. This throw is caught just below, so half-read
    // numbers, words and values too large for int all give the same message.
    if (used != it->second.size()) throw std::invalid_argument(name);
    return v;
  } catch (const std::exception&) {
    throw std::runtime_error("option " + name + " needs a whole number, not \"" + it->second + "\"");
  }
}

}  // namespace convert

int main(int argc, char** argv) {
  // Under a file size limit a write fails with a message instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return convert::Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "korvelin-convert: " << e.what() << "\n";
    return 1;
  }
}
