#pragma once
// A dialog built on its first use. The main window names its dialogs at
// start-up but builds each one only when a command (or anything else) first
// reaches it, so that the window maps without paying for dialogs the user
// may never open. It reads like the pointer it stands for: `FormR->rota`,
// `ShowModal(FormR)`, `*NewBMPForm`.
#include <functional>
#include <utility>

template <class T>
class LazyDialog {
 public:
  LazyDialog() = default;
  LazyDialog(const LazyDialog&) = delete;
  LazyDialog& operator=(const LazyDialog&) = delete;

  // How the dialog is made; nothing is made yet.
  void BuildWith(std::function<T*()> make) { make_ = std::move(make); }

  T* get() {
    if (!dialog_ && make_) dialog_ = make_();
    return dialog_;
  }
  T* operator->() { return get(); }
  T& operator*() { return *get(); }
  operator T*() { return get(); }

  // The dialog when it has been made, without making it.
  T* IfBuilt() const { return dialog_; }

 private:
  std::function<T*()> make_;
  T* dialog_ = nullptr;
};
