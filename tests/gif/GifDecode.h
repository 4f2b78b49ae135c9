#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "picture/Colour.h"

// A small GIF reader of our own for the tests, written from the format's
// rules and independent of the encoder: it walks the blocks, checks them,
// and decodes the LZW code stream of the first image.
struct DecodedGif {
  bool ok = false;
  std::string error;
  std::string signature;  // "GIF87a"
  int screenWidth = 0, screenHeight = 0;
  uint8_t screenPacked = 0;
  bool hasImage = false;
  bool hasExtension = false;
  int left = 0, top = 0, width = 0, height = 0;
  uint8_t imagePacked = 0;
  std::vector<Colour> localTable;  // as many entries as the packed byte says
  int minCodeSize = 0;
  std::vector<uint8_t> codeBytes;  // the sub-blocks joined
  std::vector<int> subBlockSizes;
  std::vector<int> codes;          // every code read, clear and end included
  int clearCodes = 0;
  std::vector<uint8_t> indices;
  size_t fileSize = 0;
};

DecodedGif DecodeGif(const std::vector<uint8_t>& file);
