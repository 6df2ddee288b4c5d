/*
 * Shows the platform message box for the five Sys*Message exports and builds, runs and collects
 * the prompt and list dialogs. MessageBoxByType maps a button-type code to a flag set and turns
 * the platform's answer into a 1-based button position. SysPrompt and ListPrompt measure captions
 * with a MeasuringFont on the host window, lay the dialog out, write an in-memory template,
 * allocate a locked result block and release the font before running the dialog modally. Each run
 * gets a state struct as its init parameter, which the dialog procedure keeps in DWLP_USER. A
 * button click or the close box writes the button digit and the answer into the block, and the
 * export then returns the block's handle.
 */
#include "system_services/dialogs/message_dialogs.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "system_services/host/center_window.h"
#include "system_services/dialogs/dialog_template.h"

namespace rxsystem {
namespace {

DescriptionBlock Description(const char* text, int32_t centerDesc, int32_t lines) {
  return DescriptionBlock{OptionalText(text), centerDesc != 0, lines};
}

// Fills pixelWidths for the first count buttons with whatever font is selected at the time.
// ListPrompt therefore calls this only after SelectSans has put the dialog font back.
void MeasureButtons(ButtonSet& buttons, const MeasuringFont& font) {
  for (int i = 0; i < buttons.count; ++i)
    buttons.pixelWidths[static_cast<size_t>(i)] =
        font.TextWidthWithNul(buttons.texts[static_cast<size_t>(i)]);
}

// Stops at the first item that does not fit and returns false, so the items after it are never
// written.
bool AddItems(DialogTemplate& t, const DialogLayout& layout) {
  for (int i = 0; i < layout.count; ++i)
    if (!AddDialogItem(t, layout.items[static_cast<size_t>(i)])) return false;
  return true;
}

// The pointer WM_INITDIALOG stored. It is null until then, or when the dialog was started without
// state, and both procedures check for that.
template <class State>
State* StateOf(HWND dialog) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Only BN_CLICKED from the three button ids counts, as positions 1 to 3. Every other command gives
// 0, which the procedures leave to default handling; the close box is told apart by WM_CLOSE, not
// by this value.
int ButtonOfCommand(WPARAM wParam) {
  if (HIWORD(wParam) != BN_CLICKED) return 0;
  switch (LOWORD(wParam)) {
    case kButton1Id:
      return 1;
    case kButton2Id:
      return 2;
    case kButton3Id:
      return 3;
    default:
      return 0;
  }
}

// The label wrapped as the dialog's own font draws it, within what the work area holds; the
// probe that tells them is gone before the dialog comes.
DialogLayout LayoutPromptOnScreen(PromptRequest request, FontMetrics metrics) {
  DialogFontProbe dialogFont;
  // When the probe dialog could not be made, the request keeps its own widest width and label
  // font, and the label wraps by the measuring font.
  if (dialogFont.Ready()) {
    request.widestWidth = dialogFont.WidestClientWidth();
    request.labelFont = LabelFont{DialogFontProbe::MeasureLine, &dialogFont, dialogFont.BaseWidth()};
  }
  return LayoutPrompt(request, metrics);
}

// The block is MaxEditLength + 3 bytes: the button digit, a CR, then the edit text from offset 2.
// For example, with MaxEditLength 10 the block is 13 bytes, and the text plus its NUL fill offsets
// 2 to 12 at most.
void PromptCollect(HWND dialog, const PromptState& state, int button) {
  ResultWriter out(state.result, static_cast<size_t>(state.MaxEditLength) + 3);
  WriteButtonDigit(out, button);
  // The room counts the NUL. The 64-bit sum keeps MaxEditLength 0x7FFFFFFF from overflowing int
  // when 1 is added.
  const int room = static_cast<int>(std::min<int64_t>(int64_t{state.MaxEditLength} + 1, 0x7FFFFFFF));
  GetDlgItemTextA(dialog, kPromptEditId, state.result + 2, room);
}

}  // namespace

int32_t MessageBoxByType(HWND owner, UINT icon, int32_t buttonType, int32_t defaultButton,
                         const char* caption, const char* text) {
  // Indexed by buttonType, so the order here fixes the meaning of codes 0 to 4.
  static constexpr UINT kButtonSets[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL};
  // An unknown type reports kInvalidParameter and shows no box.
  if (buttonType < 0 || buttonType > 4) {
    ReportError(kInvalidParameter);
    return -1;
  }
  UINT flags = kButtonSets[buttonType] | icon;
  // Any default other than 2 or 3 leaves the first button as the default.
  if (defaultButton == 2) flags |= MB_DEFBUTTON2;
  if (defaultButton == 3) flags |= MB_DEFBUTTON3;
  const int answer = SeamBox(owner, text ? text : "", caption ? caption : "", flags);
  // Two-button sets give 2 for any answer but the first button, including a cancel from the close
  // box. For example, type 3 with No pressed gives 2, and anything but Yes or No gives 3. Type 0
  // always reports 1.
  switch (buttonType) {
    case 0:
      return 1;
    case 1:
      return answer == IDOK ? 1 : 2;
    case 2:
      return answer == IDYES ? 1 : 2;
    case 3:
      return answer == IDYES ? 1 : answer == IDNO ? 2 : 3;
    default:
      return answer == IDRETRY ? 1 : 2;
  }
}

// The result is the button digit first, then the selection.
void ListDlgCollect(ListPromptState& state, int button) {
  ResultWriter out(state.result, state.resultSize);
  WriteButtonDigit(out, button);
  // The item data is the row's position in ListItems, set at WM_INITDIALOG, so the answer refers
  // to input order even where the list shows the rows in another order. No selection writes -1.
  if (!state.MultipleSelect) {
    const LRESULT selected = SendMessageA(state.list, LB_GETCURSEL, 0, 0);
    const LRESULT data =
        selected == LB_ERR ? -1 : SendMessageA(state.list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    WriteSingleSelection(out, data == LB_ERR ? -1 : data);
    return;
  }
  // A negative count from the list is taken as no selection.
  const LRESULT counted = SendMessageA(state.list, LB_GETSELCOUNT, 0, 0);
  const uint32_t count = counted > 0 ? static_cast<uint32_t>(counted) : 0;
  if (count == 0) {
    WriteMultipleSelection(out, 0, {});
    return;
  }
  LockedBlock block;
  auto* indexes = reinterpret_cast<int*>(NewLockedBlock(size_t{count} * 4, block));
  // Without the index buffer, the count is still written, but with no rows after it.
  if (!indexes) {
    VeruErrorBox(kInsufficientMemory);
    WriteMultipleSelection(out, count, {});
    return;
  }
  const LRESULT got = SendMessageA(state.list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(indexes));
  // Each row is written 1-based, and 0 where its data cannot be read. For example, input rows 0
  // and 2 selected give the count 2, then 1 and 3. A failed LB_GETSELITEMS (negative) writes no
  // rows.
  out.Line(count);
  // Display order is ascending index order, which the list hands back.
  for (LRESULT i = 0; i < std::min<LRESULT>(got, count); ++i) {
    const LRESULT data = SendMessageA(state.list, LB_GETITEMDATA, static_cast<WPARAM>(indexes[i]), 0);
    out.Line(data == LB_ERR ? 0u : static_cast<uint32_t>(data) + 1);
  }
}

}  // namespace rxsystem

using namespace rxsystem;

// Each export returns -1 without showing anything when EnterExport refuses the context. The five
// exports differ only in the icon flag, and this one passes none.
extern "C" int32_t __stdcall SysMessage(const HostContext* context, int32_t ButtonType, int32_t DefaultButton,
                                        const char* Title, const char* Message) {
  if (!EnterExport(context)) return -1;
  return MessageBoxByType(context->HostWindow, 0, ButtonType, DefaultButton, Title, Message);
}

extern "C" int32_t __stdcall SysInfoMessage(const HostContext* context, int32_t ButtonType,
                                            int32_t DefaultButton, const char* Title, const char* Message) {
  if (!EnterExport(context)) return -1;
  return MessageBoxByType(context->HostWindow, MB_ICONINFORMATION, ButtonType, DefaultButton, Title, Message);
}

extern "C" int32_t __stdcall SysWarningMessage(const HostContext* context, int32_t ButtonType,
                                               int32_t DefaultButton, const char* Title,
                                               const char* Message) {
  if (!EnterExport(context)) return -1;
  return MessageBoxByType(context->HostWindow, MB_ICONEXCLAMATION, ButtonType, DefaultButton, Title, Message);
}

extern "C" int32_t __stdcall SysErrorMessage(const HostContext* context, int32_t ButtonType,
                                             int32_t DefaultButton, const char* Title, const char* Message) {
  if (!EnterExport(context)) return -1;
  return MessageBoxByType(context->HostWindow, MB_ICONHAND, ButtonType, DefaultButton, Title, Message);
}

extern "C" int32_t __stdcall SysQuestionMessage(const HostContext* context, int32_t ButtonType,
                                                int32_t DefaultButton, const char* Title,
                                                const char* Message) {
  if (!EnterExport(context)) return -1;
  return MessageBoxByType(context->HostWindow, MB_ICONQUESTION, ButtonType, DefaultButton, Title, Message);
}

// Steps run in order: measure with the host window's font, lay out, build the template, allocate
// the result, add the items, then release the font before the modal loop. The handle is returned
// whatever closed the dialog, the close box included.
extern "C" HGLOBAL __stdcall SysPrompt(const HostContext* context, int32_t Left, int32_t Top, int32_t Width,
                                       const char* Title, const char* Description, int32_t CenterDesc,
                                       int32_t NumberDescLines, const char* Label, const char* Button1,
                                       const char* Button2, const char* Button3, int32_t DefaultButton,
                                       int32_t MaxEditLength, int32_t NumberEditLines) {
  if (!EnterExport(context)) return nullptr;
  const HWND owner = context->HostWindow;
  PromptRequest request;
  request.width = Width;
  request.description = rxsystem::Description(Description, CenterDesc, NumberDescLines);
  request.label = OptionalText(Label);
  request.buttons = ChooseButtons(Button1, Button2, Button3);
  const EditShape edit = ShapeEdit(NumberEditLines, DefaultButton);
  request.editLines = edit.lines;
  request.defaultButton = edit.defaultButton;

  MeasuringFont font(owner);
  const FontMetrics metrics = font.Metrics();
  // An absent label keeps the request's default label width.
  if (!request.label.empty()) request.labelPixels = font.TextWidthWithNul(request.label);
  MeasureButtons(request.buttons, font);
  const DialogLayout layout = LayoutPromptOnScreen(request, metrics);

  DialogTemplate dialog;
  // A failed template returns null. Per its declaration, the -1 case has already shown the memory
  // box.
  if (BuildDialogTemplate(metrics, Title, Left, Top, layout.width, layout.height, layout.count,
                          layout.textChars, dialog) != 0)
    return nullptr;
  // A negative length counts as 0. The block holds the digit, the CR, the text and its NUL.
  PromptState state;
  state.MaxEditLength = std::max<int32_t>(MaxEditLength, 0);
  state.centre = dialog.centre;
  // Set only when the layout grew past the width asked for, so that the dialog procedure pulls the
  // window back onto the work area.
  state.keepOnWorkArea = layout.grown;
  // The host takes the block over when the dialog has answered.
  LockedBlock result;
  if (!NewLockedBlock(static_cast<size_t>(state.MaxEditLength) + 3, result)) {
    // The font goes before the error box, so the host window's context is not held while the box
    // is up.
    font.Release();
    VeruErrorBox(kInsufficientMemory);
    return nullptr;
  }
  state.result = result.text();
  AddItems(dialog, layout);
  font.Release();
  DialogBoxIndirectParamA(ModuleInstance, reinterpret_cast<LPCDLGTEMPLATEA>(dialog.base), owner,
                          PromptDlgProc, reinterpret_cast<LPARAM>(&state));
  return result.release();
}

// Centring is against the whole screen, so KeepOnWorkArea runs after it and can move a grown
// window off the taskbar's strip.
extern "C" INT_PTR __stdcall PromptDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<PromptState*>(lParam);
      // The pointer is stored even when null, so later messages find null and fall to default
      // handling.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      if (!state) return TRUE;
      if (state->centre) CenterWindow(dialog);
      if (state->keepOnWorkArea) KeepOnWorkArea(dialog);
      SendDlgItemMessageA(dialog, kPromptEditId, EM_LIMITTEXT, static_cast<WPARAM>(state->MaxEditLength), 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const int button = ButtonOfCommand(wParam);
      auto* state = StateOf<PromptState>(dialog);
      // Unrelated commands return FALSE. The answer lives in the result block, and the EndDialog
      // value only repeats the button.
      if (button == 0 || !state) return FALSE;
      PromptCollect(dialog, *state, button);
      EndDialog(dialog, button);
      return TRUE;
    }
    case WM_CLOSE: {
      auto* state = StateOf<PromptState>(dialog);
      if (!state) return FALSE;
      // The close box still writes the current edit text, with digit 0.
      PromptCollect(dialog, *state, 0);
      EndDialog(dialog, 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

namespace {

struct RowMeasure {
  const MeasuringFont* font;
};

// Adapter for ScanListRows's callback. It measures with the font selected at the time, which is
// the fixed font when FixedFont is set.
int32_t MeasureColumn(void* context, std::string_view text) {
  return static_cast<RowMeasure*>(context)->font->TextWidth(text);
}

HGLOBAL ListPrompt(const HostContext* context, int32_t Left, int32_t Top, int32_t Width, const char* Title,
                   const char* Description, int32_t CenterDesc, int32_t NumberDescLines, const char* Heading,
                   const char* ListItems, int32_t Sort, int32_t MultipleSelect, int32_t FixedFont,
                   int32_t NumberListLines, const char* Button1, const char* Button2, const char* Button3,
                   int32_t DefaultButton) {
  const HWND owner = context->HostWindow;
  ListRequest request;
  request.width = Width;
  request.description = rxsystem::Description(Description, CenterDesc, NumberDescLines);
  request.buttons = ChooseButtons(Button1, Button2, Button3);
  // A count below 1 gives 10 lines; for example, 0 becomes 10.
  request.listLines = NumberListLines < 1 ? 10 : NumberListLines;
  request.sort = Sort != 0;
  request.multipleSelect = MultipleSelect != 0;
  request.fixedFont = FixedFont != 0;
  request.defaultButton = DefaultButton;

  MeasuringFont font(owner);
  FontMetrics metrics = font.Metrics();
  // The gap is taken from the sans font; for example, an average width of 6 gives 12 pixels.
  request.gapPixels = 2 * metrics.averageWidth;

  ListPromptState state;
  state.FixedFont = request.fixedFont;
  state.MultipleSelect = request.multipleSelect;
  // A locked working copy, freed at the end of the call.
  LockedBlock items(CopyToGlobalString(ListItems));
  // The MeasuringFont destructor still releases the font on this early return.
  if (!items.text()) return nullptr;
  state.items = items.text();

  // More heading columns than the list can have would have no width to stand on.
  if (!SplitHeading(OptionalText(Heading), request.heading)) {
    font.Release();
    ReportError(kTooManyColumns);
    return nullptr;
  }
  // Heading captions are measured in the sans font before any switch to the fixed font. Each
  // column then starts at least as wide as its heading.
  for (int j = 0; j < request.heading.count; ++j) {
    int32_t& w = request.columnWidths[static_cast<size_t>(j)];
    w = std::max(w, font.TextWidth(request.heading.columns[static_cast<size_t>(j)]));
  }

  if (request.fixedFont) font.SelectFixed();
  RowMeasure measure{&font};
  const ListScan scan = ScanListRows(items.text(), request.columnWidths, MeasureColumn, &measure);
  if (scan.tooManyColumns) {
    font.Release();
    ReportError(kTooManyColumns);
    return nullptr;
  }
  state.rows = scan.rows;
  state.columns = scan.columns;
  request.columns = scan.columns;
  // Tab stops take the fixed font's average width, because the rows will be drawn in it. Sans is
  // then restored and its metrics re-read, so buttons and layout use the dialog's own font.
  if (request.fixedFont) {
    state.tabStops =
        ListTabStops(request.columnWidths, scan.columns, request.gapPixels, font.Metrics().averageWidth);
    font.SelectSans();
    metrics = font.Metrics();
  } else {
    state.tabStops =
        ListTabStops(request.columnWidths, scan.columns, request.gapPixels, metrics.averageWidth);
  }
  MeasureButtons(request.buttons, font);
  const DialogLayout layout = LayoutList(request, metrics);

  DialogTemplate dialog;
  if (BuildDialogTemplate(metrics, Title, Left, Top, layout.width, layout.height, layout.count,
                          layout.textChars, dialog) != 0)
    return nullptr;
  state.centre = dialog.centre;
  LockedBlock result;
  // The result block is sized from the row count, and ListDlgCollect writes within resultSize.
  state.resultSize = ListResultSize(state.rows);
  if (!NewLockedBlock(state.resultSize, result)) {
    font.Release();
    VeruErrorBox(kInsufficientMemory);
    return nullptr;
  }
  state.result = result.text();
  AddItems(dialog, layout);
  font.Release();
  DialogBoxIndirectParamA(ModuleInstance, reinterpret_cast<LPCDLGTEMPLATEA>(dialog.base), owner, ListDlgProc,
                          reinterpret_cast<LPARAM>(&state));
  return result.release();
}

}  // namespace

// Same EnterExport gate as the other exports. ListPrompt reads the host window from the context
// only after this check.
extern "C" HGLOBAL __stdcall SysListPrompt(const HostContext* context, int32_t Left, int32_t Top,
                                           int32_t Width, const char* Title, const char* Description,
                                           int32_t CenterDesc, int32_t NumberDescLines, const char* Heading,
                                           const char* ListItems, int32_t Sort, int32_t MultipleSelect,
                                           int32_t FixedFont, int32_t NumberListLines, const char* Button1,
                                           const char* Button2, const char* Button3, int32_t DefaultButton) {
  if (!EnterExport(context)) return nullptr;
  return ListPrompt(context, Left, Top, Width, Title, Description, CenterDesc, NumberDescLines, Heading,
                    ListItems, Sort, MultipleSelect, FixedFont, NumberListLines, Button1, Button2, Button3,
                    DefaultButton);
}

extern "C" INT_PTR __stdcall ListDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<ListPromptState*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      if (!state) return TRUE;
      // Cached for ListDlgCollect, which reads the selection through it.
      state->list = GetDlgItem(dialog, kListId);
      // The stock fixed font matches the font the rows were measured with in ListPrompt.
      if (state->FixedFont)
        SendMessageA(state->list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)),
                     FALSE);
      // The first column starts at the left edge, so n columns need n - 1 stops.
      if (state->columns > 1)
        SendMessageA(state->list, LB_SETTABSTOPS, static_cast<WPARAM>(state->columns - 1),
                     reinterpret_cast<LPARAM>(state->tabStops.data()));
      const char* row = state->items;
      // Rows sit back to back in the working copy, each ending in its NUL. Each added row's data
      // is its input index, and a row the list rejects (negative result) gets no data.
      for (int32_t r = 0; r < state->rows && row; ++r) {
        const LRESULT at = SendMessageA(state->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        if (at >= 0) SendMessageA(state->list, LB_SETITEMDATA, static_cast<WPARAM>(at), r);
        row += std::strlen(row) + 1;
      }
      // Only centring is applied here; the list dialog has no work-area check.
      if (state->centre) CenterWindow(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      const int button = ButtonOfCommand(wParam);
      auto* state = StateOf<ListPromptState>(dialog);
      if (button == 0 || !state) return FALSE;
      ListDlgCollect(*state, button);
      EndDialog(dialog, button);
      return TRUE;
    }
    case WM_CLOSE: {
      auto* state = StateOf<ListPromptState>(dialog);
      if (!state) return FALSE;
      ListDlgCollect(*state, 0);
      EndDialog(dialog, 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
