#pragma once
#include "app/FormMain.h"

// Takes the grid dots out of the picture while a file is written or the
// picture is handed on, and puts them back however that ends: exactly once each.
class WithoutGridMarks {
 public:
  explicit WithoutGridMarks(TFormMain& form) : form_(form) { form_.ToggleGridMarks(); }
  ~WithoutGridMarks() { form_.ToggleGridMarks(); }
  WithoutGridMarks(const WithoutGridMarks&) = delete;
  WithoutGridMarks& operator=(const WithoutGridMarks&) = delete;

 private:
  TFormMain& form_;
};
