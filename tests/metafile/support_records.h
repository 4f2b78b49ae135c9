#pragma once
// Builders of small WMF and EMF record streams for the metafile tests.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "picture/Bitmap.h"

// A WMF built record by record; parameters are given in the order the
// record stores them (reverse of the call's order).
class WmfBuilder {
 public:
  // With a placeable header the bounding box is (0, 0, width, height) in
  // units of `unitsPerInch`.
  WmfBuilder(int width, int height, int unitsPerInch = 96, bool placeable = true);
  WmfBuilder& Record(uint16_t function, std::initializer_list<int> words);
  WmfBuilder& Raw(uint16_t function, const QByteArray& params);
  // Common records, with arguments in call order.
  WmfBuilder& Window(int x, int y, int w, int h);
  WmfBuilder& Pen(int style, int width, uint32_t colour);
  WmfBuilder& SolidBrush(uint32_t colour, int style = 0, int hatch = 0);
  WmfBuilder& Font(int height, int escapement, int weight, const QString& face);
  WmfBuilder& Select(int index) { return Record(0x012D, {index}); }
  WmfBuilder& Delete(int index) { return Record(0x01F0, {index}); }
  WmfBuilder& Rectangle(int l, int t, int r, int b) { return Record(0x041B, {b, r, t, l}); }
  WmfBuilder& Ellipse(int l, int t, int r, int b) { return Record(0x0418, {b, r, t, l}); }
  WmfBuilder& Poly(uint16_t function, const std::vector<int>& xy);
  WmfBuilder& TextOut(int x, int y, const QByteArray& text);
  WmfBuilder& StretchDib(int x, int y, int w, int h, const Bitmap& bitmap, uint32_t rop = 0x00CC0020);
  QByteArray Bytes() const;  // with the end record
  // Header fields a damaged-file test may want to spoil.
  QByteArray BytesWithoutEnd() const;

 private:
  QByteArray records_;
  int width_, height_, unitsPerInch_;
  bool placeable_;
  int objects_ = 0;
  uint32_t maxRecord_ = 3;
};

class EmfBuilder {
 public:
  // Frame of width x height pixels on a 96 dpi reference device.
  EmfBuilder(int width, int height);
  EmfBuilder& Record(uint32_t type, std::initializer_list<int32_t> values);
  EmfBuilder& Raw(uint32_t type, const QByteArray& params);
  EmfBuilder& Pen(int handle, int style, int width, uint32_t colour);
  EmfBuilder& SolidBrush(int handle, uint32_t colour, int style = 0, int hatch = 0);
  EmfBuilder& Font(int handle, int height, int escapement, int weight, const QString& face);
  EmfBuilder& Select(uint32_t handle) { return Record(37, {int32_t(handle)}); }
  EmfBuilder& Rectangle(int l, int t, int r, int b) { return Record(43, {l, t, r, b}); }
  EmfBuilder& Ellipse(int l, int t, int r, int b) { return Record(42, {l, t, r, b}); }
  // POLYGON(3)/POLYLINE(4)/POLYBEZIER(2)... with 32-bit points, or the 16-bit forms (85..89).
  EmfBuilder& Poly(uint32_t type, const std::vector<int>& xy);
  EmfBuilder& PolyPoly(uint32_t type, const std::vector<std::vector<int>>& polys);
  EmfBuilder& TextOutW(int x, int y, const QString& text, uint32_t options = 0, std::vector<int> rect = {});
  EmfBuilder& StretchDiBits(int x, int y, int w, int h, const Bitmap& bitmap, uint32_t rop = 0x00CC0020);
  EmfBuilder& DibPatternBrush(int handle, const Bitmap& bitmap);
  QByteArray Bytes() const;
  int Handles() const { return handles_; }

 private:
  QByteArray records_;
  int width_, height_;
  int records_count_ = 0;
  int handles_ = 1;
};

// A packed DIB (40-byte header, 24 bits, bottom-up) of a bitmap.
QByteArray PackedDib(const Bitmap& bitmap);
