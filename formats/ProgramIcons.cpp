/*
 * Finds icons in a block of bytes by recognising its format from the leading bytes and then taking
 * one of two routes. Icon and animated-cursor files go straight to their own decoders and count as
 * a single icon. Program files first have their resource table read, PE or NE, into one common
 * shape: a list of icon groups and a map of images by id. An icon's index is its place in that
 * list, and the group found there names its images by id. The overloads taking a path map or read
 * the file, then call those working on memory.
 */
#include "formats/ProgramIcons.h"

#include <sys/mman.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <stdexcept>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/FormatLimits.h"

namespace formats {
namespace {

constexpr uint32_t kIconType = 3, kGroupIconType = 14;

struct Span {
  size_t offset = 0, size = 0;
};

// What the resource table of a program says about icons.
struct IconResources {
  std::vector<Span> groups;         // group-icon directories in the table's order
  std::map<uint32_t, Span> images;  // icon images by resource id
};

enum class Kind { none, iconFile, aniFile, pe, ne };

// Size is tested before the bytes, so short or empty data falls through to none. `header` is
// written only for a file starting with MZ, and the program readers depend on it. The bytes 00 00
// 01 00 02 00 make an icon file with two images; with a count of 0 they would not.
Kind Sniff(const uint8_t* data, size_t size, uint32_t& header) {
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "ACON", 4) == 0) return Kind::aniFile;
  if (size >= 6 && data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) && data[3] == 0 &&
      (data[4] | data[5]) != 0)
    return Kind::iconFile;
  if (size >= 0x40 && data[0] == 'M' && data[1] == 'Z') {
    const ByteReader r(data, size, Tr("Damaged program file"));
    header = r.U32(0x3C);
    if (r.Has(header, 4) && std::memcmp(data + header, "PE\0\0", 4) == 0) return Kind::pe;
    if (r.Has(header, 2) && data[header] == 'N' && data[header + 1] == 'E') return Kind::ne;
  }
  return Kind::none;  // DOS programs, LE/LX modules and everything else hold no icons for us
}

// ---- PE32 / PE32+ ----

struct Section {
  uint32_t va, virtualSize, rawSize, rawOffset;
};

class PeResources {
 public:
  PeResources(const uint8_t* data, size_t size, uint32_t header) : r_(data, size, Tr("Damaged program file")) {
    const uint16_t sectionCount = r_.U16(header + 6, "the file header is truncated");
    const uint16_t optionalSize = r_.U16(header + 20, "the file header is truncated");
    const size_t optional = size_t(header) + 24;
    const uint16_t magic = r_.U16(optional, "the optional header is truncated");
    size_t directories;
    uint32_t directoryCount;
    // The two kinds of optional header differ in length before the data directories, 96 bytes for
    // PE32 and 112 for PE32+. The directory count is the 4 bytes just before them.
    if (magic == 0x10B) {
      directoryCount = r_.U32(optional + 92, "the optional header is truncated");
      directories = optional + 96;
    } else if (magic == 0x20B) {
      directoryCount = r_.U32(optional + 108, "the optional header is truncated");
      directories = optional + 112;
    } else {
      r_.Fail(Tr("the optional header is of an unknown kind ({1})", {std::to_string(magic)}));
    }
    const size_t sections = optional + optionalSize;
    // This one check covers the whole table, 40 bytes a section, so the reads in the loop give no
    // reason of their own.
    r_.Need(sections, size_t(sectionCount) * 40, "the section table is truncated");
    for (size_t i = 0; i < sectionCount; ++i) {
      const size_t s = sections + i * 40;
      sections_.push_back({r_.U32(s + 12), r_.U32(s + 8), r_.U32(s + 16), r_.U32(s + 20)});
    }
    // The resource directory is the third 8-byte entry, so it exists only if at least three are
    // counted and 24 bytes fit before the section table.
    if (directoryCount < 3 || directories + 3 * 8 > sections) return;  // no resource directory
    rootRva_ = r_.U32(directories + 16);
    const uint32_t rootSize = r_.U32(directories + 20);
    if (rootRva_ == 0 || rootSize == 0) return;
    const Span root = Resolve(rootRva_, 16, "the resource directory lies outside the file");
    root_ = root.offset;
    // Directory entries must lie within the raw data of the resource section.
    limit_ = RawEnd(rootRva_);
    hasResources_ = true;
  }

  IconResources Read() {
    IconResources out;
    if (!hasResources_) return out;
    // Holds the directories from the root down to the current one. A type or name entry pointing
    // back at one of them is a loop; a directory reached twice by separate branches is not, which
    // is why each is erased when its walk ends.
    std::set<size_t> path{0};
    const auto types = Entries(0);
    for (const auto& [id, named, target, isDir] : types) {
      if (named || (id != kIconType && id != kGroupIconType)) continue;
      if (!isDir) r_.Fail("the resource directory is damaged (a type without names)");
      if (path.count(target)) r_.Fail("the resource directory contains a loop");
      path.insert(target);
      for (const auto& [nameId, nameNamed, nameTarget, nameIsDir] : Entries(target)) {
        Span data;
        if (nameIsDir) {
          if (path.count(nameTarget)) r_.Fail("the resource directory contains a loop");
          path.insert(nameTarget);
          const auto languages = Entries(nameTarget);
          path.erase(nameTarget);
          // A language entry leading to a directory (itself, as some damaged
          // files have it) holds no resource: the next language serves,
          // and a name without any is left out.
          const auto language = std::find_if(languages.begin(), languages.end(),
                                             [](const Entry& e) { return !std::get<3>(e); });
          if (language == languages.end()) continue;
          data = DataEntry(std::get<2>(*language));
        } else {
          data = DataEntry(nameTarget);
        }
        // Groups may have a name or a number, but images are kept only by number, because a group
        // refers to them by id. The first image with a given id wins.
        if (id == kGroupIconType)
          out.groups.push_back(data);
        else if (!nameNamed && !out.images.count(nameId))
          out.images[nameId] = data;
      }
      path.erase(target);
    }
    return out;
  }

 private:
  // (id or name offset, named, target offset from the root, target is a directory)
  using Entry = std::tuple<uint32_t, bool, size_t, bool>;

  // `dir` counts from the resource root. Named and numbered entries have separate 16-bit counts
  // but form one array, so the counts are added and the whole array is range-checked before memory
  // is reserved.
  std::vector<Entry> Entries(size_t dir) {
    if (dir + 16 > limit_) r_.Fail("the resource directory lies outside the resource section");
    const size_t at = root_ + dir;
    const size_t count = size_t(r_.U16(at + 12)) + r_.U16(at + 14);
    if (dir + 16 + count * 8 > limit_) r_.Fail("the resource directory runs past the resource section");
    // A sound tree reads each entry once, so no more entries than the
    // section holds; directories shared by many entries would multiply the walk.
    entriesRead_ += count;
    // The total runs over the whole walk, not one directory: with a `limit_` of 4096 bytes, at
    // most 512 entries of 8 bytes may be read.
    if (entriesRead_ > limit_ / 8) r_.Fail("the resource directory refers to the same entries over and over");
    std::vector<Entry> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      // The top bit of each half is a flag and the other 31 bits are the value: a target of
      // 0x80000018 is a directory 0x18 bytes from the root, while 0x18 alone is a data entry
      // there.
      const uint32_t name = r_.U32(at + 16 + i * 8), target = r_.U32(at + 20 + i * 8);
      entries.emplace_back(name & 0x7FFFFFFF, (name & 0x80000000u) != 0, size_t(target & 0x7FFFFFFF),
                           (target & 0x80000000u) != 0);
    }
    return entries;
  }

  // The entry's own position counts from the resource root, but the address stored in it is
  // relative to the loaded image, so it goes through the section table.
  Span DataEntry(size_t offset) {
    if (offset + 16 > limit_) r_.Fail("a resource entry lies outside the resource section");
    const uint32_t rva = r_.U32(root_ + offset), size = r_.U32(root_ + offset + 4);
    return Resolve(rva, size, "a resource lies outside the file");
  }

  // File span of `size` bytes at `rva`, within one section's raw data.
  Span Resolve(uint32_t rva, uint32_t size, const char* reason) const {
    // The first section covering the address decides. With va 0x3000 and rawOffset 0x1200, rva
    // 0x3040 lands at file offset 0x1240. A section's part past its raw data has no bytes in the
    // file, so a span reaching into it fails.
    for (const Section& s : sections_) {
      const uint64_t extent = std::max(s.virtualSize, s.rawSize);
      if (rva < s.va || rva >= uint64_t(s.va) + extent) continue;
      const uint64_t inSection = rva - s.va;
      if (inSection + size > s.rawSize) break;
      const uint64_t offset = uint64_t(s.rawOffset) + inSection;
      if (!r_.Has(offset, size)) break;
      return {size_t(offset), size_t(size)};
    }
    r_.Fail(reason);
  }

  // How many bytes from the resource root the raw data of its section holds.
  size_t RawEnd(uint32_t rva) const {
    for (const Section& s : sections_) {
      if (rva < s.va || rva >= uint64_t(s.va) + std::max(s.virtualSize, s.rawSize)) continue;
      // The header may claim more raw data than the file has, so the file's end caps it. The
      // subtraction cannot go below zero because Resolve has already accepted the root. With
      // rawOffset 0x1200, rawSize 0x800 and the root 0x40 into the section, 0x1A00 less 0x1240
      // leaves 0x7C0 bytes.
      const uint64_t end = std::min<uint64_t>(uint64_t(s.rawOffset) + s.rawSize, r_.Size());
      return size_t(end - (uint64_t(s.rawOffset) + (rva - s.va)));
    }
    return 0;
  }

  ByteReader r_;
  std::vector<Section> sections_;
  uint32_t rootRva_ = 0;
  size_t root_ = 0, limit_ = 0, entriesRead_ = 0;
  bool hasResources_ = false;
};

// ---- NE ----

IconResources ReadNeResources(const uint8_t* data, size_t size, uint32_t header) {
  const ByteReader r(data, size, Tr("Damaged program file"));
  IconResources out;
  const size_t table = size_t(header) + r.U16(header + 0x24, "the NE header is truncated");
  const size_t residentNames = size_t(header) + r.U16(header + 0x26, "the NE header is truncated");
  if (table == residentNames) return out;  // no resources
  // Resource offsets and lengths are stored in units of 1 << shift: with a shift of 4, a stored
  // 0x0123 means byte 0x1230.
  const unsigned shift = r.U16(table, "the resource table lies outside the file");
  if (shift > 16) r.Fail("the resource table has an impossible alignment");
  size_t pos = table + 2;
  for (;;) {
    const uint16_t type = r.U16(pos, "the resource table is truncated");
    if (type == 0) break;
    const uint16_t count = r.U16(pos + 2, "the resource table is truncated");
    pos += 8;
    r.Need(pos, size_t(count) * 12, "the resource table is truncated");
    // A set top bit marks a numeric type. Otherwise the type has a name, and 0 makes the loop step
    // over its records.
    const uint32_t typeId = (type & 0x8000) ? uint32_t(type & 0x7FFF) : 0;
    for (size_t i = 0; i < count; ++i, pos += 12) {
      if (typeId != kIconType && typeId != kGroupIconType) continue;
      const uint64_t offset = uint64_t(r.U16(pos)) << shift;
      uint64_t length = uint64_t(r.U16(pos + 2)) << shift;
      const uint16_t id = r.U16(pos + 6);
      if (offset >= size) r.Fail("a resource lies outside the file");
      // Lengths count whole alignment units; the last one may pass the end.
      length = std::min<uint64_t>(length, size - offset);
      const Span span{size_t(offset), size_t(length)};
      if (typeId == kGroupIconType)
        out.groups.push_back(span);
      else if ((id & 0x8000) && !out.images.count(id & 0x7FFFu))
        out.images[id & 0x7FFFu] = span;
    }
  }
  return out;
}

IconResources ReadProgram(const uint8_t* data, size_t size, Kind kind, uint32_t header) {
  if (kind == Kind::pe) return PeResources(data, size, header).Read();
  return ReadNeResources(data, size, header);
}

// `index` must already be within `res.groups`, as ExtractIcon makes sure. The reader covers the
// group alone, so its offsets start at the icon directory, while the image spans point into the
// whole file.
Icon IconFromGroup(const uint8_t* data, size_t size, const IconResources& res, int index) {
  const Span group = res.groups[size_t(index)];
  const std::string what = Tr("Damaged program file: icon {1}", {std::to_string(index)});
  const ByteReader r(data + group.offset, group.size, what);
  if (r.U16(0, "the icon directory is truncated") != 0 || r.U16(2, "the icon directory is truncated") != 1)
    r.Fail("the icon directory is damaged");
  const uint16_t count = r.U16(4, "the icon directory is truncated");
  r.Need(6, size_t(count) * 14, "the icon directory is truncated");
  Icon icon;
  std::vector<IconImageSpan> spans;
  std::vector<size_t> entries;  // the directory entry of each span
  for (size_t i = 0; i < count; ++i) {
    // Each 14-byte entry ends with a resource id, where an icon file's entry has a file offset.
    const uint16_t id = r.U16(6 + i * 14 + 12);
    const auto it = res.images.find(id);
    if (it == res.images.end()) continue;  // an image the program lacks; the others still serve
    spans.push_back({it->second.offset, it->second.size, Tr("{1}, image {2}", {what, std::to_string(i + 1)})});
    entries.push_back(i);
  }
  if (spans.empty()) r.Fail("none of its images is in the file");
  DecodeSharedImages(data, spans, what, icon, [&](size_t k, IconImage& image) {
    // Missing images make span and entry numbers differ: if the second of three is absent, span 1
    // belongs to entry 2. A PNG image takes its bit count from the directory unless that gives 0.
    const uint16_t bits = r.U16(6 + entries[k] * 14 + 6);
    if (image.png && bits) image.bitCount = bits;
  });
  return icon;
}

// The file's bytes, mapped where the file system allows (program libraries
// can be large and only their resources are read).
class FileBytes {
 public:
  explicit FileBytes(const std::string& path) : file_(path) {
    if (file_.Size() > (uint64_t(1) << 31)) throw std::runtime_error(Tr("File {1} is too large to read", {path}));
    size_ = size_t(file_.Size());
    // mmap refuses a length of zero, so an empty file keeps null data and size 0, which Sniff
    // reports as none.
    if (size_ == 0) return;
    void* address = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file_.Descriptor(), 0);
    if (address != MAP_FAILED) {
      mapped_ = true;
      data_ = static_cast<const uint8_t*>(address);
      return;
    }
    copy_.resize(size_);
    size_ = file_.ReadAll(copy_.data(), size_);
    data_ = copy_.data();
  }
  ~FileBytes() {
    if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
  }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  InputFile file_;
  std::vector<uint8_t> copy_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace

int CountIcons(const uint8_t* data, size_t size) {
  uint32_t header = 0;
  const Kind kind = Sniff(data, size, header);
  switch (kind) {
    case Kind::none: return 0;
    // The picture is decoded and dropped so that a damaged file throws instead of counting. For
    // programs only the resource table is read, not the images.
    case Kind::iconFile: DecodeIconFile(data, size); return 1;
    case Kind::aniFile: DecodeAniFile(data, size); return 1;
    default: return int(ReadProgram(data, size, kind, header).groups.size());
  }
}

Icon ExtractIcon(const uint8_t* data, size_t size, int index) {
  uint32_t header = 0;
  const Kind kind = Sniff(data, size, header);
  Icon icon;
  if (kind == Kind::none) throw std::runtime_error(Tr("The file holds no icons"));
  if (kind == Kind::iconFile || kind == Kind::aniFile) {
    if (index != 0) throw std::runtime_error(Tr("The file holds one icon; there is no icon {1}", {std::to_string(index)}));
    icon = kind == Kind::iconFile ? DecodeIconFile(data, size) : DecodeAniFile(data, size);
  } else {
    const IconResources res = ReadProgram(data, size, kind, header);
    if (index < 0 || size_t(index) >= res.groups.size())
      throw std::runtime_error(Tr("The file holds {1} icons; there is no icon {2}",
                                  {std::to_string(res.groups.size()), std::to_string(index)}));
    icon = IconFromGroup(data, size, res, index);
  }
  // Set last, over whatever size the decoders gave; the images themselves stay unchanged.
  icon.width = icon.height = 32;
  return icon;
}

int CountIcons(const std::string& path) {
  const FileBytes bytes(path);
  return CountIcons(bytes.Data(), bytes.Size());
}

int ExtractIconCount(const std::string& path) noexcept {
  // Zero stands for an unreadable or damaged file as well as for one without icons, so callers
  // cannot tell these apart.
  try {
    return CountIcons(path);
  } catch (const std::exception&) {
    return 0;
  }
}

Icon ExtractIcon(const std::string& path, int index) {
  const FileBytes bytes(path);
  return ExtractIcon(bytes.Data(), bytes.Size(), index);
}

}  // namespace formats
