#pragma once
// Owners for GDI objects and device contexts: each is given back to the
// system when its owner goes out of scope.

#include <windows.h>

#include <utility>

namespace win32ui {

// A pen, brush, font, bitmap or region, deleted by DeleteObject.
template <typename THandleType>
class TGdiObject {
 public:
  explicit TGdiObject(THandleType handle = nullptr) : handle_(handle) {}
  ~TGdiObject() { Reset(); }
  TGdiObject(TGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;

  THandleType get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(THandleType handle = nullptr) {
    if (handle_) ::DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  THandleType handle_;
};

using TFontHandle = TGdiObject<HFONT>;
using TBitmapHandle = TGdiObject<HBITMAP>;
using TBrushHandle = TGdiObject<HBRUSH>;

// A memory device context, deleted by DeleteDC.
class TMemoryDc {
 public:
  explicit TMemoryDc(HDC compatibleWith = nullptr) : dc_(::CreateCompatibleDC(compatibleWith)) {}
  ~TMemoryDc() {
    if (dc_) ::DeleteDC(dc_);
  }
  TMemoryDc(const TMemoryDc&) = delete;
  TMemoryDc& operator=(const TMemoryDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// An object selected into a device context for one scope; the one it replaced
// is selected back, so the context never holds an object that is deleted.
class TSelection {
 public:
  TSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~TSelection() {
    if (previous_) ::SelectObject(dc_, previous_);
  }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The device context of a window's client area, outside painting.
class TWindowDc {
 public:
  explicit TWindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~TWindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  TWindowDc(const TWindowDc&) = delete;
  TWindowDc& operator=(const TWindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A saved drawing state (clip region among others), restored at scope end.
class TSavedDc {
 public:
  explicit TSavedDc(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
  ~TSavedDc() {
    if (saved_) ::RestoreDC(dc_, saved_);
  }
  TSavedDc(const TSavedDc&) = delete;
  TSavedDc& operator=(const TSavedDc&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace win32ui
