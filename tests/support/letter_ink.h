// Whether a font draws each letter as itself: what a letter leaves on a white canvas, cut to
// its ink. A face can "have" every letter and still misspell every text, drawing several
// letters with one picture (Wine's Greek bitmaps of "MS Sans Serif": accented and plain
// vowels, delta and zeta, phi and psi).
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/pixel_capture.h"

namespace testing_support {

// The Greek letters of code page 1253 by their bytes: capitals and small letters, with and
// without tonos or dialytika, and the final sigma (0xD2 and 0xFF are no characters; 0xA1 and
// 0xB4 are the accents alone).
inline std::vector<unsigned char> GreekLetterBytes() {
  std::vector<unsigned char> bytes{0xA2, 0xB8, 0xB9, 0xBA, 0xBC};
  for (int b = 0xBE; b <= 0xFE; ++b) {
    if (b != 0xD2) bytes.push_back(static_cast<unsigned char>(b));
  }
  return bytes;
}

// Two letters that leave the same ink, wherever on the canvas, read alike.
struct LetterInk {
  int width = 0, height = 0;
  std::vector<bool> dots;  // empty: the letter left no ink
  bool operator==(const LetterInk&) const = default;
};

// `letter` in `font`, drawn well inside a white square canvas of `size` pixels, so that
// overhangs and accents above the cell are drawn too.
inline LetterInk LetterInkOf(HFONT font, wchar_t letter, int size) {
  PixelCapture canvas(size, size);
  HDC dc = canvas.DC();
  RECT all{0, 0, size, size};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutW(dc, size / 4, size / 4, &letter, 1);
  SelectObject(dc, old);
  const std::vector<std::uint32_t> px = canvas.Pixels();
  auto inked = [&](int x, int y) { return (px[static_cast<size_t>(y * size + x)] & 0xFFFFFF) != 0xFFFFFF; };
  int left = size, top = size, right = -1, bottom = -1;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!inked(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  LetterInk ink;
  if (right < 0) return ink;
  ink.width = right - left + 1;
  ink.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) ink.dots.push_back(inked(x, y));
  }
  return ink;
}

// The pairs (by their places in `inks`) of letters that left the same ink.
inline std::vector<std::pair<size_t, size_t>> InksAlike(const std::vector<LetterInk>& inks) {
  std::vector<std::pair<size_t, size_t>> alike;
  for (size_t i = 0; i < inks.size(); ++i) {
    for (size_t j = i + 1; j < inks.size(); ++j) {
      if (!inks[i].dots.empty() && inks[i] == inks[j]) alike.emplace_back(i, j);
    }
  }
  return alike;
}

}  // namespace testing_support
