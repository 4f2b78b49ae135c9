#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/Bitmap.h"

// Runs make-fixtures.sh for `what` (jpeg, gif, icons) into a folder of the
// build tree once per test run; returns the folder, or an empty string with
// the reason in *error.
QString MakeFixtures(const QString& what, QString* error);

// Runs a program; its exit code (-1 when it did not run), output in *out.
int RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr);

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// "" when every pixel of `b` is within `tolerance` (per channel) of `ref`'s
// RGB, else where the first difference is.
QString CompareToImage(const Bitmap& b, const QImage& ref, int tolerance = 0);

// The message of the std::exception `f` throws; "<no error>" when it returns.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

// Little-endian byte building for hand-made files.
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& u8(unsigned x) { v.push_back(uint8_t(x)); return *this; }
  Bytes& u16(unsigned x) { u8(x & 0xFF); return u8((x >> 8) & 0xFF); }
  Bytes& u32(uint32_t x) { u16(x & 0xFFFF); return u16(x >> 16); }
  Bytes& str(const char* s) { while (*s) u8(uint8_t(*s++)); return *this; }
  Bytes& raw(const std::vector<uint8_t>& b) { v.insert(v.end(), b.begin(), b.end()); return *this; }
  Bytes& pad(size_t to) { if (v.size() < to) v.resize(to, 0); return *this; }
  void put32(size_t at, uint32_t x) { for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i)); }
  void put16(size_t at, unsigned x) { v[at] = uint8_t(x), v[at + 1] = uint8_t(x >> 8); }
  size_t size() const { return v.size(); }
};

std::vector<uint8_t> ToVector(const QByteArray& b);
