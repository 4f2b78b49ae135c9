// The metafile reader and player on arbitrary bytes taken as an EMF.
#include "fuzz/MetafileFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzMetafile(data, size, Metafile::Kind::Emf);
}
