/*
 * Runs the command line tool: it gathers what the formats and operations offer into one table,
 * sorts the arguments into file names, options and steps, then reads the input, applies the steps
 * and writes the result. Reader and writer are both chosen by file extension before the input is
 * read, so an unsupported output type costs no work. Steps follow the command line, while reader
 * and writer see the final option values. Failures travel as exceptions, which main turns into a
 * message on stderr and exit code 1.
 */
#include <cctype>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "tools/convert/ConvertTable.h"

namespace convert {
namespace {

// Every reader, writer, option and step the tool has, in the order --help
// lists them.
const Part& TheTable() {
  // Built once, on the first call, and unchanged afterwards, so the Operation pointers Run keeps
  // stay valid.
  static const Part table = [] {
    Part all;
    for (const Part& part : {BmpPart(), PictureFormatsPart(), GifPart(), MetafilePart(), ImageOpsPart(), ScalePart()}) {
      all.readers.insert(all.readers.end(), part.readers.begin(), part.readers.end());
      all.writers.insert(all.writers.end(), part.writers.begin(), part.writers.end());
      all.options.insert(all.options.end(), part.options.begin(), part.options.end());
      all.commands.insert(all.commands.end(), part.commands.begin(), part.commands.end());
      all.operations.insert(all.operations.end(), part.operations.begin(), part.operations.end());
    }
    return all;
  }();
  return table;
}

// Serves Reader and Writer alike through their extensions list. The match is exact, so ext must
// already be lower case; the first entry wins, and null means an unsupported type.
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
  for (const OptionInfo& o : TheTable().options)
    std::cout << "  " << o.name << (o.takesValue ? " VALUE" : "") << "  " << o.help << "\n";
  for (const Command& c : TheTable().commands) std::cout << "  " << c.flag << "  " << c.help << "\n";
}

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    Help();
    return 0;
  }
  // Commands are looked for first, since their flags are not in the options list and would be
  // refused as unknown below.
  for (size_t i = 0; i < args.size(); ++i)
    for (const Command& c : TheTable().commands)
      if (args[i] == c.flag) return c.run(std::vector<std::string>(args.begin() + i + 1, args.end()));

  std::vector<std::string> files;
  Options options;
  std::vector<std::pair<const Operation*, std::string>> steps;  // in the order given
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a leading "--" marks an option, so "-x" counts as a file name. A value is taken
    // whatever it looks like, which lets "--rotate -90" through.
    if (a.rfind("--", 0) != 0) {
      files.push_back(a);
      continue;
    }
    const OptionInfo* info = nullptr;
    for (const OptionInfo& o : TheTable().options)
      if (o.name == a) info = &o;
    if (!info) throw std::runtime_error("unknown option " + a);
    if (info->takesValue) {
      if (i + 1 >= args.size()) throw std::runtime_error("option " + a + " needs a value");
      options[a] = args[++i];
    } else {
      options[a] = "";
    }
    // options keeps the last value of a repeated option, steps keep each one: "--rotate 10
    // --rotate 20" leaves 20 in options and two steps with 10 and 20.
    for (const Operation& op : TheTable().operations)
      if (op.option == a) steps.emplace_back(&op, options[a]);
  }
  // A wrong count of file names is an error like any other: one line, exit code 1.
  if (files.size() != 2)
    throw std::runtime_error("needs an input and an output file name, not " + std::to_string(files.size()) +
                             " (usage: korvelin-convert IN OUT [options]; --help lists the options)");
  const Reader* reader = Find(TheTable().readers, LowerExtension(files[0]));
  if (!reader) throw std::runtime_error("cannot read files of this type: " + files[0]);
  const Writer* writer = Find(TheTable().writers, LowerExtension(files[1]));
  if (!writer) throw std::runtime_error("cannot write files of this type: " + files[1]);
  Bitmap picture = reader->read(files[0], options);
  for (const auto& [op, value] : steps) {
    Options here = options;  // a step given twice sees its own value each time
    here[op->option] = value;
    op->apply(picture, value, here);
  }
  // Steps after --bits work in 24 bits; the file is still written in the
  // pixel format --bits names.
  if (options.count("--bits")) picture.SetFormat(PixelFormat(IntOption(options, "--bits", 24)));
  writer->write(picture, files[1], options);
  return 0;
}

}  // namespace

// Gives "" when there is no extension. A dot before the last slash belongs to a folder: "a.b/file"
// gives "", "a/PHOTO.JPG" gives ".jpg".
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

int IntOption(const Options& options, const std::string& name, int fallback) {
  auto it = options.find(name);
  if (it == options.end()) return fallback;
  try {
    size_t used = 0;
    int v = std::stoi(it->second, &used);
    // stoi stops at the first character it cannot use, so "70x" leaves used at 2 of 3. The throw
    // lands in the catch below, which gives this, empty text and overflow the same message.
    if (used != it->second.size()) throw std::invalid_argument(name);
    return v;
  } catch (const std::exception&) {
    throw std::runtime_error("option " + name + " needs a whole number, not \"" + it->second + "\"");
  }
}

WidthHeight ParseWidthHeight(const std::string& option, const std::string& value, const std::string& example) {
  auto side = [&](const std::string& s) {
    // At most nine digits keep the number within a 32-bit int, so stoi, reached only after the
    // digit tests, cannot overflow.
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos || std::stoi(s) < 1)
      throw std::runtime_error("option " + option + " needs WIDTHxHEIGHT, e.g. " + example + ", not \"" + value + "\"");
    return std::stoi(s);
  };
  const size_t x = value.find_first_of("xX");
  // side("") always throws, so x is a real position below: "640x480" splits at 3, and "640x480x2"
  // fails on "480x2".
  if (x == std::string::npos) side("");
  return {side(value.substr(0, x)), side(value.substr(x + 1))};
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
