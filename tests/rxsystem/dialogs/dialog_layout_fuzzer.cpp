// The prompt and list dialogs laid out from whatever numbers and texts a piece passes: the
// items the template is sized for are the items it gets, the edit field and the buttons stand
// inside the dialog in the order the user reads them, the buttons are one width, as wide as the
// widest caption needs, centred and at least 8 units in from both edges, the edit field keeps
// its least width after however long a label, the label's lines hold its whole text, a dialog
// grows no wider than something in it needs and no wider than the work area unless the author
// or the buttons made it so, at most the asked-for button is the default, and the result texts
// stay inside their blocks.
// Layout: a record of numbers (see Numbers), then the description, label and three button
// captions, separated by NULs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "system_services/dialogs/dialog_layout.h"

namespace {

using namespace rxsystem;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

struct Numbers {
  std::int16_t width;
  std::int8_t descriptionLines;
  std::int8_t editLines;
  std::int8_t defaultButton;
  std::uint8_t flags;
  std::uint8_t absent;  // a bit for each text that the piece leaves out
  std::uint16_t averageWidth;
  std::uint8_t lineHeight;
  std::int16_t buttonPixels[3];
  std::uint8_t resultRoom;
  std::int32_t selected;
  std::int16_t widest;         // the work area's width in dialog units
  std::uint8_t baseWidth;      // the dialog's pixels for four units; 0: no font to wrap by
  std::uint8_t charPixels[4];  // a character's width in the label's font, by its value mod 4
};

// The label's font: each character as wide as its class says.
std::int32_t MeasureLabel(void* context, std::string_view text) {
  const auto* pixels = static_cast<const std::uint8_t*>(context);
  std::int64_t sum = 0;
  for (unsigned char c : text) sum += pixels[c % 4];
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

bool IsShortLimit(std::int64_t v) {
  return v == std::numeric_limits<std::int16_t>::min() || v == std::numeric_limits<std::int16_t>::max();
}

// A number clamped into the template's 16 bits anywhere in the layout: its places no longer
// add up, and only what does not depend on them is checked.
bool Clamped(const DialogLayout& layout) {
  if (IsShortLimit(layout.width) || IsShortLimit(layout.height)) return true;
  for (int i = 0; i < layout.count; ++i) {
    const ItemLayout& item = layout.items[static_cast<size_t>(i)];
    for (std::int64_t v : {item.x, item.y, item.cx, item.cy})
      if (IsShortLimit(v)) return true;
  }
  return false;
}

// The items of a layout with the class and id asked for.
std::vector<const ItemLayout*> Items(const DialogLayout& layout, std::uint16_t classAtom, std::uint16_t id) {
  std::vector<const ItemLayout*> found;
  for (int i = 0; i < layout.count; ++i) {
    const ItemLayout& item = layout.items[static_cast<size_t>(i)];
    if (item.classAtom == classAtom && item.id == id) found.push_back(&item);
  }
  return found;
}

// Where the word that starts at `from` (after any blanks) ends, within its line of the text.
size_t EndOfNextWord(std::string_view text, size_t from) {
  while (from < text.size() && text[from] == ' ') ++from;
  while (from < text.size() && text[from] != ' ' && text[from] != '\r' && text[from] != '\n') ++from;
  return from;
}

// The lines hold the whole text: piece after piece, separated by one blank where a line broke
// between words and by CR LF, CR or LF where the text breaks itself. A line is wider than the
// column only when it is one word, a line of several words that broke between them fits with
// the blank it broke at, and it could not have taken its next word too, with the blank after
// that word where one follows.
std::vector<std::string_view> CheckWrap(std::string_view text, std::int64_t width, std::uint8_t* pixels) {
  const std::vector<std::string_view> lines = WrapLabel(text, width, MeasureLabel, pixels);
  Check(!lines.empty());
  size_t at = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    Check(line.data() == text.data() + at && at + line.size() <= text.size());
    Check(line.find_first_of("\r\n") == std::string_view::npos);
    const size_t wordStart = line.find_first_not_of(' ');
    if (MeasureLabel(pixels, line) > width)
      Check(wordStart == std::string_view::npos || line.find(' ', wordStart) == std::string_view::npos);
    at += line.size();
    if (i + 1 == lines.size()) break;
    Check(at < text.size());
    if (text[at] == ' ') {
      const size_t lineStart = static_cast<size_t>(line.data() - text.data());
      // A line of several words fits with the blank it broke at: the static control breaks
      // before a word that fits only without it.
      if (wordStart != std::string_view::npos && line.find(' ', wordStart) != std::string_view::npos)
        Check(MeasureLabel(pixels, text.substr(lineStart, line.size() + 1)) <= width);
      const size_t next = EndOfNextWord(text, at);
      const size_t withBlank = next < text.size() && text[next] == ' ' ? next + 1 : next;
      Check(MeasureLabel(pixels, text.substr(lineStart, withBlank - lineStart)) > width);
      at += 1;
    } else {
      Check(text[at] == '\r' || text[at] == '\n');
      at += text.substr(at, 2) == "\r\n" ? 2 : 1;
    }
  }
  Check(at == text.size());
  return lines;
}

// The button row shared by both dialogs; false when it does not fill the dialog from margin to
// margin, which is when the buttons did not widen it.
bool CheckButtons(const DialogLayout& layout, const ButtonSet& buttons, std::int32_t defaultButton,
                  FontMetrics metrics, bool places) {
  std::vector<const ItemLayout*> row;
  for (int i = 0; i < buttons.count; ++i) {
    const auto found = Items(layout, kButtonClassAtom, static_cast<std::uint16_t>(kButton1Id + i));
    Check(found.size() == 1);
    row.push_back(found[0]);
    Check(found[0]->text == buttons.texts[static_cast<size_t>(i)]);
    Check(((found[0]->style & kDefaultPushButton) != 0) == (defaultButton == i + 1));
    Check((found[0]->style & ~kDefaultPushButton) == kButtonStyle);
  }
  Check(Items(layout, kButtonClassAtom, static_cast<std::uint16_t>(kButton1Id + buttons.count)).empty());
  if (!places) return false;
  // One width for all, each wide enough for its caption, and no wider than the widest needs.
  const std::int64_t w = row[0]->cx;
  bool needed = w == 50;
  for (int i = 0; i < buttons.count; ++i) {
    const std::int64_t caption =
        static_cast<std::int64_t>(DialogX(buttons.pixelWidths[static_cast<size_t>(i)], metrics)) + 16;
    Check(w >= 50 && w >= caption);
    needed = needed || w == caption;
  }
  Check(needed);
  for (int i = 0; i < buttons.count; ++i) {
    // Side by side with a gap of 8, on one row.
    Check(row[static_cast<size_t>(i)]->cx == w && row[static_cast<size_t>(i)]->cy == 14);
    Check(row[static_cast<size_t>(i)]->y == row[0]->y);
    Check(row[static_cast<size_t>(i)]->x == row[0]->x + (w + 8) * i);
  }
  // The whole row stands inside the dialog, at least 8 units from either edge, centred: the
  // margins differ by the one unit the halving drops.
  const std::int64_t left = row[0]->x;
  const std::int64_t right = layout.width - (row.back()->x + w);
  Check(left >= 8 && right >= 8 && right - left >= 0 && right - left <= 1);
  // The row ends 8 units above the dialog's bottom edge.
  Check(row[0]->y + 14 + 8 == layout.height);
  return left == 8 && right == 8;
}

void CheckTexts(const DialogLayout& layout) {
  Check(layout.count >= 0 && layout.count <= kMaxDialogItems);
  size_t chars = 0;
  for (int i = 0; i < layout.count; ++i) chars += layout.items[static_cast<size_t>(i)].text.size();
  Check(chars == layout.textChars);
}

// The description spans the dialog 8 units in from its edges; the next item starts 4 units
// under it. Returns where that is.
std::int64_t CheckDescription(const DialogLayout& layout, const DescriptionBlock& description, bool places) {
  const auto statics = Items(layout, kStaticClassAtom, 0);
  if (description.text.empty()) return 8;
  Check(!statics.empty());
  const ItemLayout& d = *statics.front();
  Check(d.text == description.text);
  Check(d.style == (description.centered ? kStaticCenter : kStaticLeft));
  if (places) Check(d.x == 8 && d.y == 8 && d.cx == layout.width - 16 && d.cy == 8 * description.lines);
  return d.y + d.cy + 4;
}

void CheckPrompt(const PromptRequest& request, FontMetrics metrics, std::uint8_t* pixels) {
  const DialogLayout layout = LayoutPrompt(request, metrics);
  const bool description = !request.description.text.empty();
  const bool label = !request.label.empty();
  CheckTexts(layout);
  // The count the template was sized for before the items were added.
  Check(layout.count == request.buttons.count + 1 + (description ? 1 : 0) + (label ? 1 : 0));
  const bool places = !Clamped(layout);

  const auto edits = Items(layout, kEditClassAtom, kPromptEditId);
  Check(edits.size() == 1);
  const ItemLayout& edit = *edits[0];
  const std::int64_t lines = request.editLines;
  Check(edit.style == (lines > 1 ? kMultiLineEditStyle : kOneLineEditStyle) && edit.text.empty());
  const auto statics = Items(layout, kStaticClassAtom, 0);
  Check(statics.size() == (description ? 1u : 0u) + (label ? 1u : 0u));
  const std::int64_t y0 = CheckDescription(layout, request.description, places);
  const bool rowFills = CheckButtons(layout, request.buttons, request.defaultButton, metrics, places);
  if (!places) return;

  // The field ends 8 units from the dialog's right edge, never narrower than its least width,
  // as high as its lines, with the button row 8 units under it.
  Check(edit.x + edit.cx == layout.width - 8 && edit.cx >= kMinPromptEditWidth);
  Check(edit.cy == 8 * lines + 4);
  const auto& firstButton = *Items(layout, kButtonClassAtom, kButton1Id)[0];
  Check(firstButton.y == edit.y + edit.cy + 8);
  const LabelFont& font = request.labelFont;
  const bool canWrap = font.measure && font.baseWidth > 0;
  bool wrapped = false;
  if (!label) {
    Check(edit.x == 8 && edit.y == y0);
  } else {
    const ItemLayout& l = *statics.back();
    Check(l.text == request.label && l.style == kStaticLeft && l.x == 8 && l.y == y0 + 2);
    // The field starts where the label ends, beside its last line.
    Check(l.x + l.cx == edit.x);
    Check(edit.y + 2 == l.y + l.cy - 8);
    if (canWrap) {
      // The label's lines, in its own font at the width the dialog gives it, hold the whole
      // text, and the label is as high as they are.
      const std::vector<std::string_view> shown = CheckWrap(request.label, l.cx * font.baseWidth / 4, pixels);
      Check(l.cy == 8 * static_cast<std::int64_t>(shown.size()));
      const size_t breaks = static_cast<size_t>(std::count(request.label.begin(), request.label.end(), '\n') +
                                                std::count(request.label.begin(), request.label.end(), '\r'));
      wrapped = shown.size() > breaks + 1;
    } else {
      Check(l.cy == 8 && l.cx == DialogX(request.labelPixels, metrics) + 2);
    }
  }
  // Wider than the author asked only where something needed it: the button row fills the
  // dialog, or the field has only its least width beside the label.
  if (layout.width > request.width) Check(rowFills || edit.cx == kMinPromptEditWidth);
  if (canWrap) {
    // No wider than the work area, unless the author or the buttons made it so, and a label
    // wraps only in a dialog as wide as the work area allows.
    if (layout.width > std::max<std::int64_t>(request.width, request.widestWidth)) Check(rowFills);
    if (wrapped) Check(layout.width >= request.widestWidth);
  }
  Check(layout.grown == (layout.width > request.width || (label && statics.back()->cy > 8)));
}

void CheckList(const Numbers& n, const PromptRequest& prompt, FontMetrics metrics) {
  ListRequest request;
  request.width = n.width;
  request.description = prompt.description;
  request.buttons = prompt.buttons;
  request.defaultButton = n.defaultButton;
  request.listLines = n.editLines;
  request.sort = n.flags & 2;
  request.multipleSelect = n.flags & 4;
  request.fixedFont = n.flags & 8;
  request.columns = (n.flags >> 4) + 1;
  const DialogLayout layout = LayoutList(request, metrics);
  CheckTexts(layout);
  const bool description = !request.description.text.empty();
  Check(layout.count == request.buttons.count + 1 + (description ? 1 : 0));
  const auto lists = Items(layout, kListBoxClassAtom, kListId);
  Check(lists.size() == 1);
  std::uint32_t style = kListStyle;
  if (request.multipleSelect) style |= kListExtendedSelection;
  if (request.sort) style |= kListSort;
  if (request.columns > 1) style |= kListUseTabStops;
  Check(lists[0]->style == style);
  const bool places = !Clamped(layout);
  const std::int64_t y = CheckDescription(layout, request.description, places);
  const bool rowFills = CheckButtons(layout, request.buttons, request.defaultButton, metrics, places);
  if (!places) return;
  // The list spans the dialog 8 units in from its edges, as high as its lines, with the button
  // row 8 units under it; the dialog is wider than the author asked only for its buttons.
  const std::int64_t listLines = request.listLines < 1 ? 10 : request.listLines;
  const ItemLayout& list = *lists[0];
  Check(list.x == 8 && list.y == y && list.cx == layout.width - 16 && list.cy == 8 * listLines);
  Check(Items(layout, kButtonClassAtom, kButton1Id)[0]->y == list.y + list.cy + 8);
  if (layout.width > request.width) Check(rowFills);
}

// The result texts: whatever the block's room, they stay inside it and end in a NUL.
void CheckResults(const Numbers& n, std::string_view typed) {
  const size_t capacity = n.resultRoom;
  std::vector<char> block(capacity ? capacity : 1, '#');
  ResultWriter out(block.data(), capacity);
  WriteButtonDigit(out, n.defaultButton);
  for (char c : typed) out.Put(c);
  WriteSingleSelection(out, n.selected);
  const std::uint32_t data[] = {static_cast<std::uint32_t>(n.selected), 0, 4294967295u};
  WriteMultipleSelection(out, 3, data);
  if (capacity == 0) {
    Check(out.Length() == 0 && block[0] == '#');
    return;
  }
  Check(out.Length() < capacity);
  if (out.Length() > 0) Check(block[out.Length()] == '\0');
  // The text is what an unbounded writer would give, cut at the block's last byte.
  std::string whole;
  whole.push_back(static_cast<char>('0' + std::clamp<int>(n.defaultButton, 0, 3)));
  whole += '\r';
  whole += typed;
  whole += std::to_string(
               n.selected < 0 ? 0u : static_cast<std::uint32_t>(static_cast<std::int64_t>(n.selected) + 1)) +
           '\r';
  whole += "3\r";
  for (std::uint32_t d : data) whole += std::to_string(static_cast<std::uint32_t>(d + 1)) + '\r';
  Check(std::string_view(block.data(), out.Length()) ==
        std::string_view(whole).substr(0, std::min(whole.size(), capacity - 1)));

  // The list result's block has room for every row number the list can hand back.
  const std::int32_t rows = n.selected % 1200;
  const size_t size = ListResultSize(rows);
  std::vector<char> list(size);
  ResultWriter all(list.data(), size);
  WriteButtonDigit(all, 3);
  std::vector<std::uint32_t> every(rows > 0 ? static_cast<size_t>(rows) : 0);
  for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<std::uint32_t>(i);
  WriteMultipleSelection(all, static_cast<std::uint32_t>(every.size()), every);
  std::string expected = "3\r" + std::to_string(every.size()) + "\r";
  for (std::uint32_t i : every) expected += std::to_string(i + 1) + "\r";
  Check(std::string_view(list.data(), all.Length()) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(Numbers)) return 0;
  Numbers n;
  std::memcpy(&n, data, sizeof n);
  const std::string_view rest(reinterpret_cast<const char*>(data + sizeof n), size - sizeof n);
  // The host's texts end at their NUL; a piece's absent text is a null pointer.
  std::vector<std::string> texts;
  for (size_t at = 0; texts.size() < 5;) {
    const size_t end = rest.find('\0', at);
    texts.emplace_back(rest.substr(std::min(at, rest.size()),
                                   end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  texts.resize(5);
  auto text = [&](size_t i) -> const char* { return (n.absent >> i) & 1 ? nullptr : texts[i].c_str(); };

  const FontMetrics metrics{static_cast<std::uint16_t>(std::max<std::uint16_t>(n.averageWidth, 1)),
                            std::max<std::int32_t>(n.lineHeight, 1)};
  std::uint8_t pixels[4];
  std::memcpy(pixels, n.charPixels, sizeof pixels);
  PromptRequest request;
  request.width = n.width;
  request.description.text = OptionalText(text(0));
  request.description.centered = n.flags & 1;
  request.description.lines = n.descriptionLines;
  request.label = OptionalText(text(1));
  // The measuring font and the dialog's own font measure alike here; their units differ.
  request.labelPixels = MeasureLabel(pixels, request.label) + pixels[0];
  request.widestWidth = n.widest;
  if (n.baseWidth > 0) request.labelFont = LabelFont{MeasureLabel, pixels, n.baseWidth};
  request.buttons = ChooseButtons(text(2), text(3), text(4));
  Check(request.buttons.count >= 1 && request.buttons.count <= 3 && !request.buttons.texts[0].empty());
  Check(request.buttons.count ==
        1 + (texts[3].empty() || !text(3) ? 0 : 1 + (texts[4].empty() || !text(4) ? 0 : 1)));
  for (int i = 0; i < request.buttons.count; ++i)
    request.buttons.pixelWidths[static_cast<size_t>(i)] = n.buttonPixels[i];

  const EditShape shape = ShapeEdit(n.editLines, n.defaultButton);
  Check(shape.lines == std::max<std::int32_t>(n.editLines, 1));
  Check(shape.defaultButton == (shape.lines > 1 ? 0 : n.defaultButton));
  request.editLines = shape.lines;
  request.defaultButton = shape.defaultButton;

  CheckPrompt(request, metrics, pixels);
  CheckList(n, request, metrics);
  CheckResults(n, texts[1]);
  return 0;
}
