// The system information exports: for real under the stand-in host where the machine answers
// (environment, directories, font, platform family, file versions, display modes, the screen
// saver switch), and in-process through the system seam for what must not happen for real or
// what the machine cannot show (display changes, restart, the help viewer, older platforms).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "system_services/windows/system_info.h"
#include "tests/authorware_host/box_catcher.h"
#include "tests/authorware_host/stand_in_host.h"
#include "tests/rxsystem/library_under_host.h"
#include "tests/support/scoped_seam.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/seam_box_recorder.h"

using authorware_host::BoxCatcher;
using authorware_host::HostString;
using authorware_host::SeenBox;
using authorware_host::StandInHost;

namespace {

// Path of the running process's executable. GetModuleFileNameA on the null module returns the
// count without the NUL, so the string takes exactly the path. The file version test asks for this
// file's own version resource.
std::string ModulePath() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

// The header names the ANSI environment block's query by its plain name only, which a wide
// build turns into the wide one.
#pragma push_macro("GetEnvironmentStrings")
#undef GetEnvironmentStrings
// The block is a run of NUL-terminated entries closed by an empty one. The caller frees it with
// FreeEnvironmentStringsA.
char* AnsiEnvironment() { return GetEnvironmentStrings(); }
#pragma pop_macro("GetEnvironmentStrings")

class SystemInfo : public rxsystem_tests::LibraryUnderHost {
 protected:
  void SetUp() override {
    LibraryUnderHost::SetUp();
    // A fatal failure in the base SetUp leaves no host to set a variable on.
    if (HasFatalFailure()) return;
    host.variables.Set("TLHideErrors", 1);
  }
};

// The expected text is built from the same ANSI block: every entry in block order, each followed
// by one CR, the last one included.
TEST_F(SystemInfo, TheEnvironmentAsOneList) {
  SetEnvironmentVariableA("RXSYSTEM_TEST_VALUE", "Kelmora = waves & sound");
  HostString all = host.Call<HostString>("SysGetDOSEnvironment");
  ASSERT_TRUE(all.present);

  std::string expected;
  char* block = AnsiEnvironment();
  // e skips each entry and its NUL, and stops at the empty entry that ends the block. For example,
  // entries "A=1" and "B=2" give "A=1\rB=2\r".
  for (const char* e = block; *e; e += std::strlen(e) + 1) (expected += e) += '\r';
  FreeEnvironmentStringsA(block);
  EXPECT_EQ(all.text, expected);
  EXPECT_EQ(all.blockSize, expected.size() + 1) << "the entries, one CR each, and the NUL";
  ASSERT_FALSE(all.text.empty());
  EXPECT_EQ(all.text.back(), '\r');
  // The value holds spaces, '=' and '&'. Framing it with CRs means only a whole entry with the
  // value untouched matches, not a piece of another entry.
  EXPECT_NE(all.text.find("\rRXSYSTEM_TEST_VALUE=Kelmora = waves & sound\r"), std::string::npos);
  // Removing the variable keeps it out of later tests in this process. An ASSERT above that stops
  // the test returns before this line.
  SetEnvironmentVariableA("RXSYSTEM_TEST_VALUE", nullptr);
}

TEST_F(SystemInfo, OneEnvironmentVariable) {
  // The two lengths differ by one character and bracket what the export reads: rows 3 and 4 expect
  // the first whole and the second answered as unset.
  const std::string longest(29998, 'v');
  const std::string tooLong(29999, 'w');
  // present is whether a string comes back at all. error is the TLLastError text expected, or null
  // when none may be set.
  struct Case {
    const char* name;
    const char* value;  // null: not set
    bool present;
    const char* error;
  };
  const Case cases[] = {
      // 0
      {"RXSYSTEM_TEST_A", "c:\\kelmora\\data", true, nullptr},
      {"rxsystem_test_a", "c:\\kelmora\\data", true, nullptr},  // names ignore case
      {"RXSYSTEM_TEST_MISSING", nullptr, false, nullptr},
      {"RXSYSTEM_TEST_LONGEST", longest.c_str(), true, nullptr},
      // Longer than the block: answered like an unset variable, never half read.
      {"RXSYSTEM_TEST_TOO_LONG", tooLong.c_str(), false, nullptr},
      // 5
      {"", nullptr, false, "Missing or invalid parameter passed to function."},
      {nullptr, nullptr, false, "Missing or invalid parameter passed to function."},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row));
    // Only a non-empty, non-null name can be set on the machine. Rows 5 and 6 go straight to the
    // export, which must refuse them. Row 1's lowercase name is the same variable to Windows.
    if (c.name && *c.name) SetEnvironmentVariableA(c.name, c.value);
    HostString value = host.Call<HostString>("SysGetEnvVariable", c.name);
    EXPECT_EQ(value.present, c.present);
    if (c.present) {
      EXPECT_EQ(value.text, c.value);
      // The block shrinks to the value and its NUL. For example, "c:\kelmora\data" is 15
      // characters, so the block is 16 bytes.
      EXPECT_EQ(value.blockSize, std::strlen(c.value) + 1) << "shrunk to the value";
      EXPECT_TRUE(value.movable);
    }
    // Each row must leave exactly its own error or none. Erasing it afterwards keeps one row's
    // error from showing in the next.
    EXPECT_EQ(host.variables.Text("TLLastError"),
              c.error ? std::optional<std::string>(c.error) : std::nullopt);
    host.variables.Erase("TLLastError");
    if (c.name && *c.name) SetEnvironmentVariableA(c.name, nullptr);
  }
}

// Both answers are compared with the ANSI system calls made here.
TEST_F(SystemInfo, WindowsAndSystemDirectories) {
  char windows[MAX_PATH], system[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  GetSystemDirectoryA(system, MAX_PATH);
  HostString w = host.Call<HostString>("SysGetWindowsDir");
  HostString s = host.Call<HostString>("SysGetSystemDir");
  EXPECT_EQ(w.text, windows);
  EXPECT_EQ(s.text, system);
  // Unlike the environment variable, these blocks keep one fixed size, however short the path.
  EXPECT_EQ(w.blockSize, 260u);
  EXPECT_EQ(s.blockSize, 260u);
}

// Measures the stock system font on a DC of the host window. The earlier font is selected back
// before the DC is released, so the window's DC is left as found.
TEST_F(SystemInfo, SystemFontHeightOnTheHostWindow) {
  HDC dc = GetDC(host.window.Handle());
  HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(host.window.Handle(), dc);
  // metrics starts zeroed, so this stops the test unless a real height was read.
  ASSERT_GT(metrics.tmHeight, 0);
  EXPECT_EQ(host.Call<int32_t>("SysGetSystemFontHeight"), metrics.tmHeight);
}

// On the machine the tests run on, the platform answers as the NT family.
TEST_F(SystemInfo, PlatformFamilyAndVideoVersion) {
  HostString os = host.Call<HostString>("SysGetOSVersion");
  EXPECT_EQ(os.text, "NT");
  // "NT" and its NUL need 3 bytes, but the block is 5; the seam test below finds 5 bytes for every
  // word. "2.0" instead shrinks to its 4 bytes.
  EXPECT_EQ(os.blockSize, 5u);
  HostString video = host.Call<HostString>("SysGetVideoVersion");
  EXPECT_EQ(video.text, "2.0");
  EXPECT_EQ(video.blockSize, 4u);
  EXPECT_TRUE(video.movable);
}

// The running executable's file version is expected, in a 30-byte block. The BoxCatcher, started
// first, catches any box that any call below shows.
TEST_F(SystemInfo, FileVersionIsTheFilesNotTheProducts) {
  BoxCatcher boxes;
  HostString own = host.Call<HostString>("SysGetFileVersion", ModulePath().c_str());
  EXPECT_EQ(own.text, "1.2.300.40000");
  EXPECT_EQ(own.blockSize, 30u);

  const testing_support::ScratchFolder folder{"rxinfo"};
  const std::string plain = folder.File("plain.txt");
  ASSERT_TRUE(testing_support::WriteFileBytes(plain, "no resources here")) << plain;
  // None of these names carries a version: a file with no resources, a missing file, a file in a
  // missing folder, and the empty name.
  for (const std::string& name :
       {plain, folder.File("missing.dll"), folder.File("missing\\x.dll"), std::string()}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(host.Call<HostString>("SysGetFileVersion", name.c_str()).present);
  }
  // Neither null nor the names above produce a string or a box.
  EXPECT_FALSE(host.Call<HostString>("SysGetFileVersion", nullptr).present);
  EXPECT_TRUE(boxes.Stop().empty()) << "no version to be had is no error";
}

// The file at BROKEN_VERSION_PATH has a version resource that lacks the file information.
TEST_F(SystemInfo, AVersionResourceWithoutFileInformationShowsThePlainBox) {
  const std::wstring wide = authorware_host::LocalPath(BROKEN_VERSION_PATH);
  char path[MAX_PATH];
  // The export takes a narrow path, so the wide one is converted to the ANSI code page. A result
  // of 0 means the conversion failed, and the test stops.
  ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, path, MAX_PATH, nullptr, nullptr), 0);
  BoxCatcher boxes;
  EXPECT_FALSE(host.Call<HostString>("SysGetFileVersion", path).present);
  std::vector<SeenBox> seen = boxes.Stop();
  // Unlike the other errors, this one takes no notice of TLHideErrors and leaves TLLastError unset
  // (checked below).
  ASSERT_EQ(seen.size(), 1u) << "shown although the host hides its errors";
  EXPECT_EQ(seen[0].caption, L"Error");
  EXPECT_EQ(seen[0].text, L"error retrieving version info.");
  EXPECT_FALSE(host.variables.Get("TLLastError").has_value());
}

TEST_F(SystemInfo, DisplayModesOfTheDriverHoldTheScreensOwn) {
  // What the driver offers is the machine's; the lists are checked line by line against fixed
  // modes through the seam below. Here: the real display's own mode is among them.
  HDC dc = GetDC(GetDesktopWindow());
  // The real desktop's depth and size give the line the driver's lists must hold.
  const int depth = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(GetDesktopWindow(), dc);
  const std::string size =
      std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "," + std::to_string(GetSystemMetrics(SM_CYSCREEN));
  HostString a = host.Call<HostString>("SysGetAvailScreenRes", int32_t{1});
  HostString c = host.Call<HostString>("SysGetAvailScreenRes", int32_t{0});
  // Prefixing a CR lets the first line match the same "\r...\r" pattern as the rest, so only whole
  // lines match: "1024,768,32" cannot match inside "11024,768,32".
  EXPECT_NE(("\r" + a.text).find("\r" + size + "," + std::to_string(depth) + "\r"), std::string::npos)
      << a.text;
  EXPECT_NE(("\r" + c.text).find("\r" + size + "\r"), std::string::npos) << c.text;
  // Both lists come in one fixed size of block, however many modes there are.
  EXPECT_EQ(a.blockSize, 2000u);
  EXPECT_EQ(c.blockSize, 2000u);
}

// active starts FALSE, so a failed query reads as inactive.
bool ScreenSaverActive() {
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active != FALSE;
}

// Each call answers the state before it: nonzero when the saver was on.
TEST_F(SystemInfo, ScreenSaverSwitchAnswersTheEarlierState) {
  const bool original = ScreenSaverActive();
  // Turning the saver off answers whether the machine had it on.
  EXPECT_EQ(host.Call<int32_t>("SysEnableScreenSaver", int32_t{0}) != 0, original);
  EXPECT_FALSE(ScreenSaverActive());
  // 7 turns the saver on, as any nonzero value does. The answer is 0 because the call before
  // turned it off.
  EXPECT_EQ(host.Call<int32_t>("SysEnableScreenSaver", int32_t{7}), 0);
  EXPECT_TRUE(ScreenSaverActive());
  EXPECT_NE(host.Call<int32_t>("SysEnableScreenSaver", int32_t{1}), 0);
  EXPECT_TRUE(ScreenSaverActive());
  EXPECT_NE(host.Call<int32_t>("SysEnableScreenSaver", int32_t{0}), 0);
  // The machine's setting is restored with the system call itself. Each check above is an EXPECT,
  // so this line is always reached.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, original, nullptr, 0);
  EXPECT_EQ(ScreenSaverActive(), original);
}

// Each row must answer -1 and show one box with the hand icon, despite the hidden errors.
// TLLastError stays unset throughout.
TEST_F(SystemInfo, HelpRefusesBadArgumentsWithThePlainBox) {
  struct Case {
    const char* file;
    const char* command;
  };
  // clang-format off
  const Case cases[] = {
      // 0
      {"", "contents"},
      {nullptr, "contents"},
      {"app.hlp", ""},
      {"app.hlp", nullptr},
      {"app.hlp", "index"},  // no such command word
  };
  // clang-format on
  for (size_t row = 0; row < std::size(cases); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    BoxCatcher boxes;
    // "proc" is the window name and is the same in every row; only the file and the command word
    // change.
    EXPECT_EQ(host.Call<int32_t>("SysHelp", cases[row].file, "proc", cases[row].command), -1);
    std::vector<SeenBox> seen = boxes.Stop();
    // Only one box per call is allowed.
    ASSERT_EQ(seen.size(), 1u) << "shown although the host hides its errors";
    EXPECT_EQ(seen[0].caption, L"Error");
    EXPECT_EQ(seen[0].text, L"bad arg");
    EXPECT_EQ(seen[0].icon, LoadIcon(nullptr, IDI_HAND));
  }
  EXPECT_FALSE(host.variables.Get("TLLastError").has_value());
}

// In-process, with the system seam replaced by a recording machine.
struct HelpCall {
  HWND owner;
  std::string file;
  UINT command;
  // The data argument as the library passed it. It is compared only when a case expects no bytes,
  // since for text and record commands it holds a pointer.
  ULONG_PTR number;
  std::string bytes;  // the text or record the data points to
};

// The machine the recording seam answers from and writes to. Tests set the answers (version,
// modes, changeAnswer, the saver state, the token answers, helpAnswer) before calling an export,
// then read what was recorded. calls logs token, exit, saver and display change steps in the order
// they happened.
struct RecordingMachine {
  OSVERSIONINFOA version{};
  bool versionFails = false;
  std::vector<DEVMODEA> modes;
  LONG changeAnswer = DISP_CHANGE_SUCCESSFUL;
  std::vector<DEVMODEA> changes;
  std::vector<DWORD> changeFlags;
  BOOL saverActive = TRUE;
  bool saverQueryFails = false;
  std::vector<std::string> calls;
  BOOL openAnswer = TRUE, lookupAnswer = TRUE;
  DWORD tokenAccess = 0;
  TOKEN_PRIVILEGES adjusted{};
  LUID shutdownLuid{};
  BOOL helpAnswer = TRUE;
  std::vector<HelpCall> help;
};
// Set in SetUp and cleared in TearDown, so it points at the current test's RecordingMachine. The
// seam's lambdas capture nothing and reach the machine only through it.
RecordingMachine* machine = nullptr;

// Turns the help data into bytes the test can compare, or into nothing when the number itself is
// compared.
std::string HelpBytes(UINT command, ULONG_PTR data) {
  if (!data) return {};
  const char* p = reinterpret_cast<const char*>(data);
  // For partial-key and macro commands, data points to a NUL-terminated string.
  if (command == HELP_PARTIALKEY || command == HELP_COMMAND) return p;
  // For a window position, the record's first 4 bytes hold its whole size, so the copy takes the
  // trailing name and its padding too. For example, the record for "proc" starts with 32, and 32
  // bytes are copied.
  if (command == HELP_SETWINPOS) {
    uint32_t size;
    std::memcpy(&size, p, 4);
    return std::string(p, size);
  }
  return {};
}

// Each lambda answers one system call from machine. None of them changes the display, the saver,
// privileges, power or help for real.
const rxsystem::SystemPlatformSeam kRecording{
    [](OSVERSIONINFOA* info) -> BOOL {
      if (machine->versionFails) return FALSE;
      // The library must fill in the size field before the version query.
      EXPECT_EQ(info->dwOSVersionInfoSize, sizeof(OSVERSIONINFOA));
      *info = machine->version;
      return TRUE;
    },
    [](DWORD mode, DEVMODEA* settings) -> BOOL {
      // Every enumeration must carry the record's size field.
      EXPECT_EQ(settings->dmSize, 156);
      // An index past the list ends the enumeration the way the driver does, with FALSE.
      if (mode >= machine->modes.size()) return FALSE;
      *settings = machine->modes[mode];
      return TRUE;
    },
    [](DEVMODEA* settings, DWORD flags) -> LONG {
      // Every change request is logged and copied whole with its flags. Each one gets the same
      // changeAnswer.
      machine->calls.push_back("change");
      machine->changes.push_back(*settings);
      machine->changeFlags.push_back(flags);
      return machine->changeAnswer;
    },
    [](UINT action, UINT parameter, void* value, UINT profileFlags) -> BOOL {
      // Both the query and the set must pass 0 here.
      EXPECT_EQ(profileFlags, 0u) << "neither written to the profile nor broadcast";
      if (action == SPI_GETSCREENSAVEACTIVE) {
        machine->calls.push_back("saver?");
        if (machine->saverQueryFails) return FALSE;
        *static_cast<BOOL*>(value) = machine->saverActive;
        return TRUE;
      }
      // Any action that is not the query must be the set, with the new state in parameter and no
      // value pointer.
      EXPECT_EQ(action, static_cast<UINT>(SPI_SETSCREENSAVEACTIVE));
      EXPECT_EQ(value, nullptr);
      machine->calls.push_back("saver " + std::to_string(parameter));
      // The state is stored, so the next query reads back what the library set.
      machine->saverActive = parameter;
      return TRUE;
    },
    [](DWORD access, HANDLE* token) -> BOOL {
      machine->calls.push_back("open token");
      machine->tokenAccess = access;
      if (!machine->openAnswer) return FALSE;
      // A real token of this process is opened, for query only, so the library holds a real
      // handle. The access it asked for is kept apart in tokenAccess.
      return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token);
    },
    [](const char* name, LUID* luid) -> BOOL {
      machine->calls.push_back(std::string("look up ") + name);
      if (!machine->lookupAnswer) return FALSE;
      *luid = machine->shutdownLuid;
      return TRUE;
    },
    [](HANDLE, TOKEN_PRIVILEGES* privileges) -> BOOL {
      machine->calls.push_back("adjust");
      machine->adjusted = *privileges;
      return TRUE;
    },
    [](UINT flags, DWORD) -> BOOL {
      machine->calls.push_back("exit " + std::to_string(flags));
      // The reboot is always refused, so the library carries on after asking.
      return FALSE;
    },
    [](HWND owner, const char* file, UINT command, ULONG_PTR data) -> BOOL {
      // A null file would be recorded as "(null)". The close-help test below finds an empty name
      // for a null argument, so the library must send "" instead.
      machine->help.push_back({owner, file ? file : "(null)", command, data, HelpBytes(command, data)});
      return machine->helpAnswer;
    }};

// Builds a version record with its size field set. The version lambda copies it whole into the
// library's record.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor) {
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
  v.dwPlatformId = platform;
  v.dwMajorVersion = major;
  v.dwMinorVersion = minor;
  return v;
}

// Builds a mode with the size field the enumeration lambda checks, and four display values. All
// other fields stay zero.
DEVMODEA Mode(DWORD width, DWORD height, DWORD bits, DWORD rate) {
  DEVMODEA m{};
  m.dmSize = 156;
  m.dmPelsWidth = width;
  m.dmPelsHeight = height;
  m.dmBitsPerPel = bits;
  m.dmDisplayFrequency = rate;
  return m;
}

// Calls the exports directly, in this process, with the HostContext built here in place of a
// host's record.
class SystemSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    // Enters the library as on process attach before each test.
    rxsystem::LibraryEntry(GetModuleHandleW(nullptr), DLL_PROCESS_ATTACH, nullptr);
    machine = &recorded;
    // Default machine: NT 5.1. Tests that need another platform set recorded.version themselves.
    recorded.version = Version(VER_PLATFORM_WIN32_NT, 5, 1);
    // The restart test expects this value back in the privilege the library adjusts.
    recorded.shutdownLuid.LowPart = 19;
  }
  void TearDown() override { machine = nullptr; }
  static std::string Text(HGLOBAL block) { return StandInHost::TakeString(block).text; }

  RecordingMachine recorded;
  // Puts kRecording in place through ReplaceSystemSeam, so the exports below talk to
  // RecordingMachine.
  testing_support::ScopedSeam<rxsystem::SystemPlatformSeam> system{rxsystem::ReplaceSystemSeam, kRecording};
  // Collects any box the library would show. Tests check that it holds none, or exactly the one
  // expected.
  testing_support::SeamBoxRecorder recorder;
  HWND hostWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  // The help tests expect hostWindow as the owner of every help request, and the video test
  // expects it as LastHostWindow.
  rxsystem::HostContext context{0, hostWindow, 0};
};

// Of the rows, only Windows 4.10 reads as "98"; 4.0 and 4.90 both read as "95". NT reads as "NT"
// at any version, and Win32s as "32s". An unknown platform, or a failed query, gives no block and
// no box.
TEST_F(SystemSeam, PlatformFamilyWords) {
  struct Case {
    OSVERSIONINFOA version;
    const char* word;  // null: no string
  };
  const Case cases[] = {
      // 0
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10), "98"},
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0), "95"},
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 90), "95"},
      {Version(VER_PLATFORM_WIN32_NT, 4, 0), "NT"},
      {Version(VER_PLATFORM_WIN32_NT, 10, 0), "NT"},
      // 5
      {Version(VER_PLATFORM_WIN32s, 3, 11), "32s"},
      {Version(3, 5, 0), nullptr},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    recorded.version = cases[row].version;
    HGLOBAL block = SysGetOSVersion(&context);
    // A word is expected exactly when a block comes back.
    ASSERT_EQ(block != nullptr, cases[row].word != nullptr);
    if (!block) continue;
    HostString s = StandInHost::TakeString(block);
    EXPECT_EQ(s.text, cases[row].word);
    EXPECT_EQ(s.blockSize, 5u);
  }
  // A failed version query gives no block and shows no box.
  recorded.versionFails = true;
  EXPECT_EQ(SysGetOSVersion(&context), nullptr);
  EXPECT_TRUE(recorder.boxes.empty());
}

// Bits per pixel of the real desktop. The list without depths filters the seam's modes by it.
int DesktopDepth() {
  HDC dc = GetDC(GetDesktopWindow());
  int depth = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(GetDesktopWindow(), dc);
  return depth;
}

// Lines carry no rate, so two modes that differ only in rate give the same line twice. For
// example, 640,480,16 at 60 and 75 Hz give two lines, and the list keeps both.
TEST_F(SystemSeam, DisplayModeListsKeepEveryRepetition) {
  recorded.modes = {Mode(640, 480, 8, 60),   Mode(640, 480, 16, 60),  Mode(640, 480, 16, 75),
                    Mode(800, 600, 24, 60),  Mode(800, 600, 32, 60),  Mode(1024, 768, 32, 60),
                    Mode(1024, 768, 32, 85), Mode(1280, 1024, 16, 60)};
  EXPECT_EQ(Text(SysGetAvailScreenRes(&context, 1)),
            "640,480,8\r640,480,16\r640,480,16\r800,600,24\r800,600,32\r1024,768,32\r1024,768,32\r"
            "1280,1024,16\r");
  // The modes of the display's own depth, whichever the desktop runs at.
  struct Depth {
    int bits;
    const char* list;
  };
  const Depth depths[] = {
      {8, "640,480\r"},
      {16, "640,480\r640,480\r1280,1024\r"},
      {24, "800,600\r"},
      {32, "800,600\r1024,768\r1024,768\r"},
  };
  const int depth = DesktopDepth();
  const Depth* own = nullptr;
  for (const Depth& d : depths)
    if (d.bits == depth) own = &d;
  ASSERT_NE(own, nullptr) << "the desktop runs at " << depth << " bits per pixel";
  // Only the desktop's depth is listed, as width and height, with repeats kept. At 32 bits that
  // gives 800,600 once and 1024,768 twice.
  EXPECT_EQ(Text(SysGetAvailScreenRes(&context, 0)), own->list);

  // With no modes at all, the list is still a block, holding empty text.
  recorded.modes.clear();
  HostString none = StandInHost::TakeString(SysGetAvailScreenRes(&context, 1));
  EXPECT_TRUE(none.present);
  EXPECT_EQ(none.text, "");
}

TEST_F(SystemSeam, ADisplayModeListThatOutgrowsItsBlockEndsWithAWholeLine) {
  // 199 lines of 10 characters fill 1990 of the 2000 bytes; the NUL needs one of the rest.
  std::string lines;
  for (int i = 0; i < 199; ++i) lines += "640,480,8\r";
  ASSERT_EQ(lines.size(), 1990u);
  struct Case {
    std::vector<DEVMODEA> after;  // the modes after the 199
    std::string tail;             // what the list holds after the 199 lines
  };
  const Case cases[] = {
      // 0: a line of 9 ends at 1999, the NUL at the last byte; nothing after it fits
      {{Mode(10, 10, 16, 60), Mode(1, 1, 8, 60)}, "10,10,16\r"},
      // One byte longer, it would leave no room for the NUL: the list ends before it, and a
      // shorter line after it that would fit is left out too, as the list stops there.
      {{Mode(100, 10, 16, 60), Mode(1, 1, 8, 60)}, ""},
      {{Mode(1600, 1200, 32, 60), Mode(1, 1, 8, 60), Mode(2, 2, 8, 60)}, ""},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    recorded.modes.assign(199, Mode(640, 480, 8, 60));
    recorded.modes.insert(recorded.modes.end(), cases[row].after.begin(), cases[row].after.end());
    HostString list = StandInHost::TakeString(SysGetAvailScreenRes(&context, 1));
    EXPECT_EQ(list.blockSize, 2000u);
    EXPECT_EQ(list.text.substr(0, lines.size()), lines);
    // std::min keeps substr from throwing when the list comes back shorter than the 199 lines.
    // Such a list then fails the comparison instead. Row 2's line "1600,1200,32\r" has 13
    // characters and would reach 2003, so nothing follows the 199 lines.
    EXPECT_EQ(list.text.substr(std::min(list.text.size(), lines.size())), cases[row].tail);
  }
}

// On NT the request carries the highest rate among modes of exactly the requested size, whatever
// depth was asked. For 800x600 that is 85, from the 32-bit mode; 800x601 at 100 and 1024x768 at
// 120 differ in size and don't count. A depth of 0 or less is sent as 0 with a different field
// mask. Windows-family rows carry no rate.
TEST_F(SystemSeam, SetScreenResAsksForTheModeAndTheBestRateOnNT) {
  recorded.modes = {Mode(800, 600, 16, 60), Mode(800, 600, 32, 85), Mode(800, 600, 8, 72),
                    Mode(1024, 768, 32, 120), Mode(800, 601, 32, 100)};
  struct Case {
    DWORD platform;
    int32_t width, height, bits;
    DWORD fields;
    DWORD rate;
  };
  const Case cases[] = {
      // 0: the highest rate of any depth of that size
      {VER_PLATFORM_WIN32_NT, 800, 600, 16, 0x5C0000, 85},
      {VER_PLATFORM_WIN32_NT, 800, 600, 0, 0x580000, 85},
      {VER_PLATFORM_WIN32_NT, 640, 480, 32, 0x1C0000, 0},  // no such size: no rate
      {VER_PLATFORM_WIN32_WINDOWS, 800, 600, 32, 0x1C0000, 0},
      {VER_PLATFORM_WIN32_WINDOWS, 1024, 768, -1, 0x180000, 0},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row));
    recorded.version = Version(c.platform, 4, 0);
    recorded.changes.clear();
    recorded.changeFlags.clear();
    // The default changeAnswer is success, which the export answers as 0.
    EXPECT_EQ(SysSetScreenRes(&context, c.width, c.height, c.bits), 0);
    ASSERT_EQ(recorded.changes.size(), 1u);
    const DEVMODEA& m = recorded.changes[0];
    EXPECT_EQ(m.dmSize, 156);
    EXPECT_EQ(m.dmDriverExtra, 0);
    EXPECT_EQ(m.dmFields, c.fields);
    EXPECT_EQ(m.dmPelsWidth, static_cast<DWORD>(c.width));
    EXPECT_EQ(m.dmPelsHeight, static_cast<DWORD>(c.height));
    EXPECT_EQ(m.dmBitsPerPel, c.bits > 0 ? static_cast<DWORD>(c.bits) : 0u);
    EXPECT_EQ(m.dmDisplayFrequency, c.rate);
    EXPECT_EQ(recorded.changeFlags[0], 0u) << "a dynamic change, not stored";
  }

  // platform is the change result the machine returns, not a platform id. These rows run with the
  // Windows-family version left by the last case above.
  struct Answer {
    LONG platform;
    int32_t result;
  };
  // Success gives 0 and a restart-needed answer gives -2. Each failure shown gives -1.
  const Answer answers[] = {
      // 0
      {DISP_CHANGE_SUCCESSFUL, 0},
      {DISP_CHANGE_RESTART, -2},
      {DISP_CHANGE_FAILED, -1},
      {DISP_CHANGE_BADMODE, -1},
      {DISP_CHANGE_NOTUPDATED, -1},
      // 5
      {DISP_CHANGE_BADPARAM, -1},
  };
  for (size_t row = 0; row < std::size(answers); ++row) {
    SCOPED_TRACE("answer row " + std::to_string(row));
    recorded.changeAnswer = answers[row].platform;
    EXPECT_EQ(SysSetScreenRes(&context, 800, 600, 16), answers[row].result);
  }
}

// Reading the video version through context records hostWindow as the last host window.
TEST_F(SystemSeam, SetScreenResLeavesTheHostWindowAsItWas) {
  rxsystem::HostContext other{0, reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5678)), 0};
  ASSERT_EQ(Text(SysGetVideoVersion(&context)), "2.0");
  ASSERT_EQ(rxsystem::LastHostWindow, hostWindow);
  // Neither another record nor a null one changes it, and neither shows a box.
  SysSetScreenRes(&other, 800, 600, 0);
  EXPECT_EQ(rxsystem::LastHostWindow, hostWindow);
  SysSetScreenRes(nullptr, 800, 600, 0);
  EXPECT_EQ(rxsystem::LastHostWindow, hostWindow);
  EXPECT_TRUE(recorder.boxes.empty()) << "the record is not read at all";
}

// On the default NT machine the library opens its token, looks up the shutdown privilege, enables
// it, and then asks for the reboot, in that order.
TEST_F(SystemSeam, RestartEnablesTheShutdownPrivilegeOnNTAndForcesTheReboot) {
  SysRestart(&context);
  EXPECT_EQ(recorded.calls,
            (std::vector<std::string>{"open token", "look up SeShutdownPrivilege", "adjust", "exit 6"}));
  // The access the library asked for when it opened the token.
  EXPECT_EQ(recorded.tokenAccess, 40u);
  EXPECT_EQ(recorded.adjusted.PrivilegeCount, 1u);
  EXPECT_EQ(recorded.adjusted.Privileges[0].Luid.LowPart, 19u);
  EXPECT_EQ(recorded.adjusted.Privileges[0].Attributes, static_cast<DWORD>(SE_PRIVILEGE_ENABLED));

  struct Case {
    DWORD platform;
    BOOL open, lookup;
    std::vector<std::string> calls;
  };
  // A failed open skips the lookup and the adjust, and a failed lookup skips the adjust. The
  // Windows family takes no token steps at all. Every row still asks for the reboot.
  const Case cases[] = {
      // 0
      {VER_PLATFORM_WIN32_NT, FALSE, TRUE, {"open token", "exit 6"}},
      {VER_PLATFORM_WIN32_NT, TRUE, FALSE, {"open token", "look up SeShutdownPrivilege", "exit 6"}},
      {VER_PLATFORM_WIN32_WINDOWS, TRUE, TRUE, {"exit 6"}},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // The answers set in one row carry into the next, so each row sets all three.
    recorded.calls.clear();
    recorded.version = Version(cases[row].platform, 4, 0);
    recorded.openAnswer = cases[row].open;
    recorded.lookupAnswer = cases[row].lookup;
    SysRestart(&context);
    EXPECT_EQ(recorded.calls, cases[row].calls);
  }
  EXPECT_TRUE(recorder.boxes.empty()) << "a refused restart is not reported";
}

// Each switch queries the state first, then sets it. The answer is the state before.
TEST_F(SystemSeam, ScreenSaverSwitchWritesNoProfile) {
  recorded.saverActive = TRUE;
  EXPECT_NE(SysEnableScreenSaver(&context, 0), 0);
  // 3 is set as 1. The answer is 0 because the first call turned the saver off.
  EXPECT_EQ(SysEnableScreenSaver(&context, 3), 0);
  EXPECT_EQ(recorded.calls, (std::vector<std::string>{"saver?", "saver 0", "saver?", "saver 1"}));
  recorded.saverQueryFails = true;
  // A failed query still leads to the set; only the answer is 0.
  EXPECT_EQ(SysEnableScreenSaver(&context, 1), 0) << "an unanswered query counts as inactive";
  EXPECT_EQ(recorded.calls.back(), "saver 1");
}

// The window-position record the help viewer receives. The size field is 28 plus the name's
// length, then come the five positions and show state as int32 values. The name follows, padded
// with NULs up to the size. For "proc": the size is 32, from 24 bytes of fields, 4 of name and 4
// NULs.
std::string WindowRecord(int32_t x, int32_t y, int32_t width, int32_t height, int32_t show,
                         const std::string& name) {
  // With an empty name the size is 28: the 24 bytes of fields and 4 NULs.
  const int32_t fields[] = {static_cast<int32_t>(name.size() + 28), x, y, width, height, show};
  std::string bytes(reinterpret_cast<const char*>(fields), sizeof fields);
  bytes += name;
  bytes.resize(name.size() + 28, '\0');
  return bytes;
}

// Every command sends one request to the seam and answers 1. The help target is "file>window" when
// a window name is given, and the file alone when it is empty or null.
TEST_F(SystemSeam, HelpSendsOneRequestPerCommand) {
  struct Case {
    const char* file;
    const char* window;
    const char* command;
    std::string target;
    UINT request;
    ULONG_PTR number;
    std::string bytes;
  };
  // Command words match in any case. In "POPUP -7x" the -7 arrives as 0xFFFFFFF9 and the trailing
  // x is dropped. "context" with no number sends 0. topic and macro send the rest of the line as
  // text, after the spaces that follow the word. In the winpos rows, the first number picks the
  // show state: 2 maximized, 1 minimized, 3 hidden, 9 normal. Row 6 turns position 0,0 into 1,1,
  // and row 7, with no position or size, gets 1,1 and 256 x 256.
  const Case cases[] = {
      // 0
      {"app.hlp", "", "contents", "app.hlp", HELP_CONTENTS, 0, ""},
      {"app.hlp", "proc", "Context 42", "app.hlp>proc", HELP_CONTEXT, 42, ""},
      {"app.hlp", nullptr, "POPUP -7x", "app.hlp", HELP_CONTEXTPOPUP, ULONG_PTR{0xFFFFFFF9u}, ""},
      {"app.hlp", "", "context", "app.hlp", HELP_CONTEXT, 0, ""},
      {"app.hlp", "", "topic  Getting started", "app.hlp", HELP_PARTIALKEY, 1, "Getting started"},
      // 5
      {"app.hlp", "", "macro JumpId(\"app.hlp\", \"intro\") ", "app.hlp", HELP_COMMAND, 1,
       "JumpId(\"app.hlp\", \"intro\") "},
      {"app.hlp", "proc", "winpos 2 0 0 1024 1024", "app.hlp>proc", HELP_SETWINPOS, 1,
       WindowRecord(1, 1, 1024, 1024, SW_SHOWMAXIMIZED, "proc")},
      {"app.hlp", "proc", "WINPOS 1", "app.hlp>proc", HELP_SETWINPOS, 1,
       WindowRecord(1, 1, 256, 256, SW_MINIMIZE, "proc")},
      {"app.hlp", "side", "winpos 3 100 200 300 400", "app.hlp>side", HELP_SETWINPOS, 1,
       WindowRecord(100, 200, 300, 400, SW_HIDE, "side")},
      // Without a window name the record names none, for the viewer's main window.
      {"app.hlp", "", "winpos 9 10 10 500 500", "app.hlp", HELP_SETWINPOS, 1,
       WindowRecord(10, 10, 500, 500, SW_SHOWNORMAL, "")},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row) + ": " + c.command);
    recorded.help.clear();
    EXPECT_EQ(SysHelp(&context, c.file, c.window, c.command), 1);
    ASSERT_EQ(recorded.help.size(), 1u);
    const HelpCall& call = recorded.help[0];
    EXPECT_EQ(call.owner, hostWindow);
    EXPECT_EQ(call.file, c.target);
    EXPECT_EQ(call.command, c.request);
    // When the case expects bytes, the number is a pointer and is not compared.
    if (c.bytes.empty())
      EXPECT_EQ(call.number, c.number);
    else
      EXPECT_EQ(call.bytes, c.bytes);
  }
  EXPECT_TRUE(recorder.boxes.empty());

  // A viewer that refuses answers 0, with no box.
  recorded.help.clear();
  recorded.helpAnswer = FALSE;
  EXPECT_EQ(SysHelp(&context, "app.hlp", "", "contents"), 0) << "the viewer's answer";
  // An unknown word answers -1 and shows "bad arg" through the seam's box. The viewer is never
  // asked.
  EXPECT_EQ(SysHelp(&context, "app.hlp", "", "nonsense 4"), -1);
  EXPECT_EQ(recorded.help.size(), 1u) << "a word outside the language sends nothing";
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].text, "bad arg");
  EXPECT_EQ(recorder.boxes[0].caption, "Error");
}

// Closing sends a quit request for the file, with no data, owned by the host window.
TEST_F(SystemSeam, CloseHelpQuitsTheFileForTheHostWindow) {
  SysCloseHelp(&context, "app.hlp");
  SysCloseHelp(&context, nullptr);
  ASSERT_EQ(recorded.help.size(), 2u);
  EXPECT_EQ(recorded.help[0].owner, hostWindow);
  EXPECT_EQ(recorded.help[0].file, "app.hlp");
  EXPECT_EQ(recorded.help[0].command, static_cast<UINT>(HELP_QUIT));
  EXPECT_EQ(recorded.help[0].number, 0u);
  // The null file arrives as an empty name.
  EXPECT_EQ(recorded.help[1].file, "");
}

}  // namespace
