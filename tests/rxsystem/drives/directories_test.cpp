// The directory and drive exports: for real under the stand-in host on the machine's own
// directories and drives (C: and Z: under Wine), and in-process through the drive seam for
// what the machine cannot give (old platforms, shares, CD-ROM and removable drives, huge disks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "box_catcher.h"
#include "library_under_host.h"
#include "tests/support/scoped_seam.h"
#include "tests/support/scratch_folder.h"
#include "stand_in_host.h"
#include "system_services/drives/directories.h"

using authorware_host::BoxCatcher;
using authorware_host::HostString;
using authorware_host::StandInHost;
using testing_support::IsDirectory;
using testing_support::PathExists;

namespace {

// Reads the process's current directory as the platform reports it, using the returned length
// rather than the terminator; the tests compare the library's answers with this, and use it to
// check that SysSetCurDir and SysSetCurDrive really moved the process.
std::string CurrentDirectory() {
  char buffer[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  return std::string(buffer, length);
}

// Folds a copy to lower case a byte at a time; the cast to unsigned char keeps bytes above 127
// from reaching tolower as negative values. Paths are compared folded because the platform may
// give back a letter or folder in another case than the test wrote.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Creates an empty file, replacing one already there. The ASSERT only leaves this helper, so the
// calling test goes on and fails later on the missing file.
void MakeFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  CloseHandle(h);
}

// Shifting by ten divides by 1024 and drops the remainder: 6 GiB, that is 6 << 30 bytes, gives
// 6291456.
uint32_t Kilobytes(ULARGE_INTEGER bytes) { return static_cast<uint32_t>(bytes.QuadPart >> 10); }

// Under the stand-in host, with errors left in TLLastError, in a folder of the test's own; the
// current directory is put back afterwards.
class Directories : public rxsystem_tests::LibraryInScratchFolder {
 protected:
  Directories() : LibraryInScratchFolder("rxdirs") {}
  void SetUp() override {
    LibraryInScratchFolder::SetUp();
    // When the scratch folder could not be set up, gtest skips the test body, so there is no
    // directory worth saving.
    if (HasFatalFailure()) return;
    // Saved because SysSetCurDir, SysSetCurDrive and the disk space test move the current
    // directory of the whole process, which would otherwise carry into later tests.
    savedDirectory = CurrentDirectory();
  }
  void TearDown() override {
    // Put back before the base class tears down, so the process no longer stands in the scratch
    // folder or on another drive when the next test starts.
    SetCurrentDirectoryA(savedDirectory.c_str());
    LibraryInScratchFolder::TearDown();
  }
  // The error the call left for the author, and forgets it.
  std::string TakeLastError() {
    // "(none)" marks that no message was left, which keeps that case apart from a message that is
    // empty.
    std::string text = host.variables.Text("TLLastError").value_or("(none)");
    // Erased so that each check sees only what the call just made left behind.
    host.variables.Erase("TLLastError");
    return text;
  }

  std::string savedDirectory;
};

TEST_F(Directories, CreateDirMakesEveryMissingLevel) {
  const std::string deep = base + "\\a\\b\\c";
  // Each missing level is made from the top down, and the export answers 0 on success.
  EXPECT_EQ(host.Call<int32_t>("SysCreateDir", deep.c_str()), 0);
  EXPECT_TRUE(IsDirectory(base + "\\a") && IsDirectory(base + "\\a\\b") && IsDirectory(deep));
  // A file inside the deepest level shows that calling again on an existing directory neither
  // fails nor empties it.
  MakeFile(deep + "\\kept.txt");
  EXPECT_EQ(host.Call<int32_t>("SysCreateDir", deep.c_str()), 0);
  EXPECT_TRUE(PathExists(deep + "\\kept.txt")) << "an existing directory is left as it is";
  // A closing backslash is accepted, and the directory is made without it.
  EXPECT_EQ(host.Call<int32_t>("SysCreateDir", (base + "\\trailing\\").c_str()), 0);
  EXPECT_TRUE(IsDirectory(base + "\\trailing"));
  // Calls that succeed leave TLLastError unset.
  EXPECT_FALSE(host.variables.Get("TLLastError").has_value());

  struct Case {
    std::string name;
    int32_t result;
    std::string error;
  };
  // This file gives row 1 something in the way of the path.
  MakeFile(base + "\\file.txt");
  const Case cases[] = {
      // 0
      {"", -1, "Missing or invalid parameter passed to function."},
      // A file in the way counts as present; the level below it cannot be made.
      {base + "\\file.txt\\sub", -1, "Error creating \"" + base + "\\file.txt\\sub\"."},
      // Without a backslash there is no level to start from, and nothing is said.
      {"rxdirs_nobackslash", -1, "(none)"},
      {base + "\\" + std::string(300, 'x'), -1,
       "Error creating \"" + base + "\\" + std::string(300, 'x') + "\"."},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    // Tags any failure with its row index, which matches the numbered markers in the table.
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(host.Call<int32_t>("SysCreateDir", c.name.c_str()), c.result);
    // The expected message is cut to its first 403 characters. Only the 300-character row is long
    // enough to be cut, since substr with a count past the end returns the whole text.
    EXPECT_EQ(TakeLastError(), c.error.substr(0, 403));
  }
  // A null name is refused like the empty one.
  EXPECT_EQ(host.Call<int32_t>("SysCreateDir", nullptr), -1);
  EXPECT_EQ(TakeLastError(), "Missing or invalid parameter passed to function.");
  // The name without a backslash would have landed in the current directory, and nothing was made
  // there.
  EXPECT_FALSE(PathExists("rxdirs_nobackslash"));
}

TEST_F(Directories, RemoveDirTakesOneDirectoryOrAnEmptyTree) {
  const std::string single = base + "\\single";
  CreateDirectoryA(single.c_str(), nullptr);
  // With 0 for RemoveSubDirs the one empty directory goes, and the export answers 0.
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", single.c_str(), int32_t{0}), 0);
  EXPECT_FALSE(PathExists(single));

  // The directory is gone now, so the same call fails as a bad argument.
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", single.c_str(), int32_t{0}), -1);
  EXPECT_EQ(TakeLastError(), "Missing or invalid parameter passed to function.")
      << "a missing directory is a bad argument, not a failed removal";
  // An empty name fails the same way even when subdirectories are asked for.
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", "", int32_t{1}), -1);
  EXPECT_EQ(TakeLastError(), "Missing or invalid parameter passed to function.");

  const std::string tree = base + "\\tree";
  // Builds a tree with two branches and a child whose name begins with "..", which is used below
  // to stop the walk.
  for (const char* d : {"", "\\a", "\\a\\aa", "\\a\\ab", "\\b", "\\..odd", "\\b\\ba"})
    CreateDirectoryA((tree + d).c_str(), nullptr);
  // Without the flag, a directory that still holds others is not removed, and the message names
  // the top.
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", tree.c_str(), int32_t{0}), -1);
  EXPECT_EQ(TakeLastError(), "Error deleting directory \"" + tree + "\".");
  EXPECT_TRUE(IsDirectory(tree + "\\a\\aa")) << "without RemoveSubDirs the tree stays";

  // A name beginning with ".." is never entered, so its parent cannot go.
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", tree.c_str(), int32_t{1}), -1);
  // The failure is reported for the top, not for the "..odd" child that kept it alive.
  EXPECT_EQ(TakeLastError(), "Error deleting directory \"" + tree + "\".");
  EXPECT_TRUE(IsDirectory(tree + "\\..odd"));
  EXPECT_FALSE(PathExists(tree + "\\a")) << "the empty levels removed before stay removed";
  EXPECT_FALSE(PathExists(tree + "\\b"));
  // The odd child is taken away by hand so that the tree can be built again and removed whole.
  RemoveDirectoryA((tree + "\\..odd").c_str());
  ASSERT_TRUE(IsDirectory(tree));
  // A third level shows that the walk goes deeper than two.
  for (const char* d : {"\\a", "\\a\\aa", "\\a\\aa\\aaa", "\\b"})
    CreateDirectoryA((tree + d).c_str(), nullptr);
  // A hidden directory is still found and removed.
  SetFileAttributesA((tree + "\\b").c_str(), FILE_ATTRIBUTE_HIDDEN);
  // Any nonzero flag asks for subdirectories: 5 works as well as 1.
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", tree.c_str(), int32_t{5}), 0);
  EXPECT_FALSE(PathExists(tree));
  for (const char* d : {"", "\\a", "\\a\\aa"}) CreateDirectoryA((tree + d).c_str(), nullptr);
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", (tree + "\\").c_str(), int32_t{1}), 0);
  EXPECT_FALSE(PathExists(tree)) << "named with its closing backslash";
  // No successful call left a message, and each failure's message was taken above.
  EXPECT_FALSE(host.variables.Get("TLLastError").has_value());
}

TEST_F(Directories, RemoveDirLeavesThePathToAFile) {
  const std::string tree = base + "\\tree";
  // Only "a\deep" holds a file; "z\empty" is an empty branch beside it.
  for (const char* d : {"", "\\a", "\\a\\deep", "\\z", "\\z\\empty"})
    CreateDirectoryA((tree + d).c_str(), nullptr);
  MakeFile(tree + "\\a\\deep\\file.txt");
  // The walk fails with -1 at the directory that the file keeps in place.
  EXPECT_EQ(host.Call<int32_t>("SysRemoveDir", tree.c_str(), int32_t{1}), -1);
  // The message names the deepest directory that could not go, not the top.
  EXPECT_EQ(TakeLastError(), "Error deleting directory \"" + tree + "\\a\\deep\".");
  EXPECT_TRUE(PathExists(tree + "\\a\\deep\\file.txt")) << "files are never deleted";
  // The walk ends at the first failure: what it had not reached yet is still there.
  EXPECT_TRUE(IsDirectory(tree + "\\a\\deep"));
  EXPECT_TRUE(IsDirectory(tree));
}

TEST_F(Directories, CurrentDirectoryAndDriveAreTheHosts) {
  // The export changes the process's own current directory, which the next line checks.
  EXPECT_EQ(host.Call<int32_t>("SysSetCurDir", base.c_str()), 0);
  EXPECT_EQ(Lower(CurrentDirectory()), Lower(base)) << "the process's own directory moved";
  HostString dir = host.Call<HostString>("SysGetCurDir");
  EXPECT_EQ(dir.text, CurrentDirectory());
  // The answer comes in a movable block of 261 bytes, whatever the length of the path.
  EXPECT_EQ(dir.blockSize, 261u);
  EXPECT_TRUE(dir.movable);

  HostString drive = host.Call<HostString>("SysGetCurDrive");
  // The drive is the first character of the current directory, in a block of 2 bytes: the letter
  // and its terminator.
  EXPECT_EQ(drive.text, CurrentDirectory().substr(0, 1));
  EXPECT_EQ(drive.blockSize, 2u);

  // A missing directory is reported with its full name.
  EXPECT_EQ(host.Call<int32_t>("SysSetCurDir", (base + "\\missing").c_str()), -1);
  EXPECT_EQ(TakeLastError(), "Invalid file path \"" + base + "\\missing\".");
  EXPECT_EQ(host.Call<int32_t>("SysSetCurDir", ""), -1);
  EXPECT_EQ(TakeLastError(), "Missing or invalid parameter passed to function.");
  // Neither failed call moved the current directory.
  EXPECT_EQ(Lower(CurrentDirectory()), Lower(base));

  // Only the first character counts.
  EXPECT_EQ(host.Call<int32_t>("SysSetCurDrive", "z:\\whatever"), 0);
  // After a drive change the current directory stands at that drive's root.
  EXPECT_EQ(Lower(CurrentDirectory()), "z:\\");
  EXPECT_EQ(host.Call<HostString>("SysGetCurDir").text, CurrentDirectory()) << "a root keeps its backslash";
  EXPECT_EQ(Lower(host.Call<HostString>("SysGetCurDrive").text), "z");
  // A bare upper-case letter works like the lower-case one with a path after it.
  EXPECT_EQ(host.Call<int32_t>("SysSetCurDrive", "C"), 0);
  EXPECT_EQ(Lower(CurrentDirectory()), "c:\\");
  EXPECT_FALSE(host.variables.Get("TLLastError").has_value());

  // A drive that is not there fails without a word.
  char missing = 0;
  // Looks from Y down to D for a letter with no root. The loop stops at the first one found: X,
  // for example, when D to W and Y are all in use.
  for (char letter = 'Y'; letter > 'C' && !missing; --letter) {
    const char root[] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) missing = letter;
  }
  // The check below needs such a letter, so the test stops if every one is taken.
  ASSERT_NE(missing, 0);
  // The failure answers -1 but leaves no message, which TakeLastError shows as "(none)".
  EXPECT_EQ(host.Call<int32_t>("SysSetCurDrive", std::string(1, missing).c_str()), -1);
  EXPECT_EQ(TakeLastError(), "(none)");
  EXPECT_EQ(host.Call<int32_t>("SysSetCurDrive", ""), -1);
  EXPECT_EQ(TakeLastError(), "Missing or invalid parameter passed to function.");
  // The failed drive changes left the current directory at C:\.
  EXPECT_EQ(Lower(CurrentDirectory()), "c:\\");
}

// The temporary path is read from TMP (then TEMP) of the process, which the test sets.
class TemporaryPath {
 public:
  // Saves TMP and TEMP and sets both to the same value, so the temporary path comes out as the
  // test wants whichever of the two the platform reads.
  explicit TemporaryPath(const char* value) {
    for (size_t i = 0; i < 2; ++i) {
      char buffer[MAX_PATH];
      DWORD n = GetEnvironmentVariableA(kNames[i], buffer, MAX_PATH);
      // A variable that is not set, for which the platform answers 0, is remembered as nullopt.
      saved_[i] = n ? std::optional<std::string>(std::string(buffer, n)) : std::nullopt;
      SetEnvironmentVariableA(kNames[i], value);
    }
  }
  // Puts each variable back. Passing null for a remembered nullopt removes the variable again.
  ~TemporaryPath() {
    for (size_t i = 0; i < 2; ++i)
      SetEnvironmentVariableA(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static constexpr const char* kNames[2] = {"TMP", "TEMP"};
  // One saved value for each name in kNames, in the same order.
  std::optional<std::string> saved_[2];
};

TEST_F(Directories, TempDirLosesOnlyTheBackslashOfADeeperDirectory) {
  struct Case {
    std::string tmp;
    std::string result;
  };
  // Row 0 has no closing backslash and comes back as it is, row 1 loses its closing backslash, and
  // row 2, a root, keeps it.
  const Case cases[] = {
      // 0
      {base, base},
      {base + "\\", base},
      {"C:\\", "C:\\"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row) + ": " + c.tmp);
    // Scoped to the row, so both variables are back before the next row sets them.
    TemporaryPath tmp(c.tmp.c_str());
    char platform[MAX_PATH];
    GetTempPathA(MAX_PATH, platform);
    // The platform's own temporary path carries a closing backslash. The ASSERT makes sure the
    // platform really took the test's value before the library's answer is judged.
    ASSERT_EQ(Lower(platform), Lower(c.tmp.back() == '\\' ? c.tmp : c.tmp + "\\"));
    HostString dir = host.Call<HostString>("SysGetTempDir");
    EXPECT_EQ(Lower(dir.text), Lower(c.result));
    // A fixed block of 261 bytes, as for the current directory.
    EXPECT_EQ(dir.blockSize, 261u);
  }
}

TEST_F(Directories, TempFileNameMakesTheFileAndAnswersItInLowerCase) {
  // A folder with upper-case letters shows that the whole answer, folder included, is lowered.
  const std::string upper = base + "\\Mixed Case";
  CreateDirectoryA(upper.c_str(), nullptr);
  // The temporary folder becomes this folder for the rest of the test.
  TemporaryPath tmp(upper.c_str());
  struct Case {
    const char* prefix;
    const char* expectedPrefix;
  };
  // Empty and null prefixes both give "tmp", and any other prefix is lowered and kept to three
  // characters.
  const Case cases[] = {
      // 0
      {"", "tmp"},
      {nullptr, "tmp"},
      {"KEL", "kel"},
      {"abcdef", "abc"},  // the platform keeps three characters
  };
  std::vector<std::string> made;
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row));
    HostString name = host.Call<HostString>("SysGetTempFileName", c.prefix);
    ASSERT_TRUE(name.present);
    // The block is 260 bytes, one fewer than the directory answers.
    EXPECT_EQ(name.blockSize, 260u);
    EXPECT_EQ(name.text, Lower(name.text));
    // The name must begin with the lowered folder, a backslash and the expected prefix.
    const std::string start = Lower(upper) + "\\" + c.expectedPrefix;
    EXPECT_EQ(name.text.substr(0, start.size()), start);
    EXPECT_EQ(name.text.substr(name.text.size() - 4), ".tmp");
    EXPECT_TRUE(PathExists(name.text)) << "the empty file is left for the host";
    // The files left on disk make each later call choose another name.
    for (const std::string& before : made) EXPECT_NE(before, name.text);
    made.push_back(name.text);
  }
  // TMP and TEMP now name a folder that is not there.
  TemporaryPath gone((base + "\\gone").c_str());
  // Catches any message box shown from here on.
  BoxCatcher boxes;
  // The call fails quietly: no string comes back, and no box is shown.
  EXPECT_FALSE(host.Call<HostString>("SysGetTempFileName", "x").present);
  EXPECT_TRUE(boxes.Stop().empty());
}

TEST_F(Directories, DiskSpaceOfTheRealDrives) {
  ULARGE_INTEGER available, total, totalFree;
  // Checked against the platform's own figures for both drives of the machine.
  for (const char* root : {"C:\\", "Z:\\"}) {
    SCOPED_TRACE(root);
    ASSERT_TRUE(GetDiskFreeSpaceExA(root, &available, &total, &totalFree));
    const std::string letter(root, 1);
    // The bare, rooted and lower-case spellings of the same drive all give the same answer.
    for (const std::string& name : {letter + ":", letter + ":\\", Lower(letter) + ":"}) {
      SCOPED_TRACE(name);
      // The total must match exactly in kilobytes; free space gets 65536 KB of slack below.
      EXPECT_EQ(host.Call<uint32_t>("SysGetTotalDiskSpace", name.c_str()), Kilobytes(total));
      // Other programs write to the disk meanwhile.
      EXPECT_NEAR(host.Call<uint32_t>("SysGetFreeDiskSpace", name.c_str()), Kilobytes(available),
                  64.0 * 1024);
    }
  }
  // Without a name, the current directory's drive.
  SetCurrentDirectoryA(base.c_str());
  // The first three characters are the root, such as "C:\", of the drive that holds the scratch
  // folder.
  const std::string root = CurrentDirectory().substr(0, 3);
  ASSERT_TRUE(GetDiskFreeSpaceExA(root.c_str(), &available, &total, &totalFree));
  // An empty or a null name means the drive of the current directory.
  EXPECT_EQ(host.Call<uint32_t>("SysGetTotalDiskSpace", ""), Kilobytes(total));
  EXPECT_EQ(host.Call<uint32_t>("SysGetTotalDiskSpace", nullptr), Kilobytes(total));
  // A bare letter is a directory below the current one.
  EXPECT_EQ(host.Call<uint32_t>("SysGetTotalDiskSpace", "C"), 0u);
  // Once a folder named "C" exists below the current directory, the bare letter names that folder,
  // and the answer is the total of the drive it lies on.
  CreateDirectoryA((base + "\\C").c_str(), nullptr);
  EXPECT_EQ(host.Call<uint32_t>("SysGetTotalDiskSpace", "C"), Kilobytes(total));
  // A missing path and an over-long name both answer 0.
  EXPECT_EQ(host.Call<uint32_t>("SysGetFreeDiskSpace", (base + "\\missing").c_str()), 0u);
  EXPECT_EQ(host.Call<uint32_t>("SysGetFreeDiskSpace", std::string(400, 'c').c_str()), 0u);
  // Disk space failures leave no message.
  EXPECT_FALSE(host.variables.Get("TLLastError").has_value());
}

// The word the exports answer for each type the platform can report, and for one beyond them.
struct TypeAndWord {
  UINT type;
  const char* word;
};
// DRIVE_UNKNOWN, DRIVE_NO_ROOT_DIR and the value 7, beyond the platform's types, all give "error".
// The table serves both the real-machine tests and the scripted ones.
const TypeAndWord kDriveTypeWords[] = {
    // 0
    {DRIVE_UNKNOWN, "error"},
    {DRIVE_NO_ROOT_DIR, "error"},
    {DRIVE_REMOVABLE, "removable"},
    {DRIVE_FIXED, "fixed"},
    {DRIVE_REMOTE, "remote"},
    // 5
    {DRIVE_CDROM, "cdrom"},
    {DRIVE_RAMDISK, "ramdisk"},
    {7, "error"},
};

// The word expected for a drive of the real machine, from the table.
std::string TypeWord(UINT type) {
  // Looks up the word for a type. A type missing from the table adds a failure without stopping
  // the test and returns an empty word, so the comparison that follows fails too.
  for (const TypeAndWord& w : kDriveTypeWords) {
    if (w.type == type) return w.word;
  }
  ADD_FAILURE() << "the machine reports drive type " << type << ", which the table lacks";
  return {};
}

TEST_F(Directories, VolumeNamesAndDriveTypesOfTheRealDrives) {
  // A bare letter, a lower-case root and a path on the drive. Only the first character picks the
  // drive, as the root built from name[0] below shows.
  for (const char* name : {"C", "z:\\", "c:\\data"}) {
    SCOPED_TRACE(name);
    const char root[] = {name[0], ':', '\\', '\0'};
    char label[MAX_PATH] = "";
    // The platform's own volume label for that root.
    ASSERT_TRUE(GetVolumeInformationA(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0));
    HostString volume = host.Call<HostString>("SysGetVolumeName", name);
    EXPECT_EQ(volume.text, label);
    // The volume block is sized to the label: its length plus one for the terminator.
    EXPECT_EQ(volume.blockSize, std::strlen(label) + 1);
    HostString type = host.Call<HostString>("SysGetDriveType", name);
    EXPECT_EQ(type.text, TypeWord(GetDriveTypeA(root)));
    // The type word comes in a fixed block of 15 bytes.
    EXPECT_EQ(type.blockSize, 15u);
    // The export answers 1 for a CD-ROM drive and 0 otherwise, which is how it compares with the
    // bool.
    EXPECT_EQ(host.Call<int32_t>("SysIsCDDrive", name), GetDriveTypeA(root) == DRIVE_CDROM);
  }
  // Unlike for the disk space exports, a bare letter here names a drive, and C is fixed.
  EXPECT_EQ(host.Call<HostString>("SysGetDriveType", "C").text, "fixed");
  // Moves to Z so that the empty and null names below mean Z.
  SetCurrentDirectoryA("Z:\\");
  char label[MAX_PATH] = "";
  GetVolumeInformationA("Z:\\", label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(host.Call<HostString>("SysGetVolumeName", "").text, label);
  EXPECT_EQ(host.Call<HostString>("SysGetDriveType", nullptr).text, TypeWord(GetDriveTypeA("Z:\\")));

  // A letter without a drive.
  EXPECT_FALSE(host.Call<HostString>("SysGetVolumeName", "q").present);
  // An absent drive gives the word "error", and it is no CD drive.
  EXPECT_EQ(host.Call<HostString>("SysGetDriveType", "q:").text, "error");
  EXPECT_EQ(host.Call<int32_t>("SysIsCDDrive", "q"), 0);
  // None of these calls leave a message.
  EXPECT_FALSE(host.variables.Get("TLLastError").has_value());
}

TEST_F(Directories, DriveListAndCDDriveOfTheRealMachine) {
  std::string expected;
  char firstCD = 0;
  // Builds the expected list: each letter whose type is above DRIVE_NO_ROOT_DIR, followed by a
  // carriage return, in order from A. The first CD-ROM is sought only from C on.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', '\0'};
    UINT type = GetDriveTypeA(root);
    if (type > DRIVE_NO_ROOT_DIR) (expected += letter) += '\r';
    if (type == DRIVE_CDROM && letter >= 'C' && !firstCD) firstCD = letter;
  }
  HostString list = host.Call<HostString>("SysGetDriveList");
  EXPECT_EQ(list.text, expected);
  // A fixed block of 60 bytes, whatever the number of drives.
  EXPECT_EQ(list.blockSize, 60u);
  EXPECT_NE(list.text.find("C\r"), std::string::npos);
  EXPECT_NE(list.text.find("Z\r"), std::string::npos);
  HostString cd = host.Call<HostString>("SysGetCDDrive");
  // The string is present only when the machine has a CD-ROM drive from C on.
  EXPECT_EQ(cd.present, firstCD != 0);
  if (firstCD) {
    EXPECT_EQ(cd.text, std::string(1, firstCD));
  }
}

// In-process, with the drive seam replaced by a scripted machine.
struct ScriptedMachine {
  OSVERSIONINFOA version{};
  bool versionFails = false;
  // Returned as it is by the extended query: 0 is success, and the tests show that a nonzero value
  // is taken as failure.
  int extendedResult = 0;
  // Bytes handed back by the extended query.
  uint64_t available = 0, total = 0;
  BOOL classicResult = TRUE;
  // The classic figures. Bytes per sector times sectors per cluster times clusters gives bytes:
  // 512 × 8 × 1000 = 4096000.
  DWORD sectors = 8, bytes = 512, freeClusters = 0, totalClusters = 0;
  DWORD connectResult = NO_ERROR;
  UINT types[26] = {};

  std::vector<std::string> calls;
};
// The seam's lambdas capture nothing, so they reach the fixture's script through this pointer,
// which SetUp sets and TearDown clears.
ScriptedMachine* machine = nullptr;

// The entries stand, in order, for the version query, the extended and the classic space queries,
// connecting and cancelling a share, and the drive type.
const rxsystem::DrivePlatformSeam kScripted{
    [](OSVERSIONINFOA* info) -> BOOL {
      machine->calls.push_back("version");
      if (machine->versionFails) return FALSE;
      // Checks that the library filled in the structure size before asking.
      EXPECT_EQ(info->dwOSVersionInfoSize, sizeof(OSVERSIONINFOA));
      *info = machine->version;
      return TRUE;
    },
    [](const char* root, ULARGE_INTEGER* available, ULARGE_INTEGER* total) {
      machine->calls.push_back(std::string("extended ") + root);
      // The figures are written even when extendedResult reports failure, so a zero answer shows
      // that the library cleared them itself.
      available->QuadPart = machine->available;
      total->QuadPart = machine->total;
      return machine->extendedResult;
    },
    [](const char* root, DWORD* sectors, DWORD* bytes, DWORD* freeClusters, DWORD* totalClusters) {
      machine->calls.push_back(std::string("classic ") + root);
      *sectors = machine->sectors;
      *bytes = machine->bytes;
      *freeClusters = machine->freeClusters;
      *totalClusters = machine->totalClusters;
      return machine->classicResult;
    },
    [](const char* remote, const char* password, const char* local) {
      // Records the share, the local name, and whether a password came with them.
      machine->calls.push_back(std::string("connect ") + remote + " to " + local +
                               (password ? " with a password" : ""));
      return machine->connectResult;
    },
    [](const char* name, BOOL force) -> DWORD {
      machine->calls.push_back(std::string("cancel ") + name + (force ? " forced" : ""));
      return NO_ERROR;
    },
    [](const char* root) -> UINT {
      // A null root stands for the current drive and gets C's type.
      machine->calls.push_back(std::string("type ") + (root ? root : "(current)"));
      if (!root) return machine->types['C' - 'A'];
      // The letter is folded only for the lookup, so "d:\" and "D:\" share a slot while calls
      // still record the root as it was given. Anything outside A to Z has no root.
      char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
      return letter >= 'A' && letter <= 'Z' ? machine->types[letter - 'A'] : DRIVE_NO_ROOT_DIR;
    }};

// Builds a version record with its size set, as the platform's own answer carries it.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor, DWORD build) {
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
  v.dwPlatformId = platform;
  v.dwMajorVersion = major;
  v.dwMinorVersion = minor;
  v.dwBuildNumber = build;
  return v;
}

class DriveSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    // Calls the library's entry as the loader does on attach, since the exports are called
    // directly here.
    rxsystem::LibraryEntry(GetModuleHandleW(nullptr), DLL_PROCESS_ATTACH, nullptr);
    machine = &scripted;
    // The default is an NT platform of major version 5, which the version test shows takes the
    // extended query.
    scripted.version = Version(VER_PLATFORM_WIN32_NT, 5, 1, 2600);
  }
  // Cleared so that nothing reads a script that is gone once the fixture ends.
  void TearDown() override { machine = nullptr; }
  uint32_t Free(const char* name) { return SysGetFreeDiskSpace(&context, name); }
  uint32_t Total(const char* name) { return SysGetTotalDiskSpace(&context, name); }
  // The text held in a block that an export answered.
  std::string Text(HGLOBAL block) { return StandInHost::TakeString(block).text; }

  ScriptedMachine scripted;
  // The drive seam is replaced by kScripted for as long as this fixture lives.
  testing_support::ScopedSeam<rxsystem::DrivePlatformSeam> drives{rxsystem::ReplaceDriveSeam, kScripted};
  rxsystem::HostContext context{0, nullptr, 0};
};

TEST_F(DriveSeam, ThePlatformVersionChoosesTheQuery) {
  struct Case {
    OSVERSIONINFOA version;
    bool extended;
  };
  const Case cases[] = {
      // 0: Windows 95 as first shipped, and its later builds with the extended query
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x040003B6), false},
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x04000457), true},
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1000), false},
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998), true},
      {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 1, 0), true},
      // 5
      {Version(VER_PLATFORM_WIN32_NT, 3, 51, 1057), false},
      {Version(VER_PLATFORM_WIN32_NT, 4, 0, 1381), true},
      {Version(VER_PLATFORM_WIN32_NT, 10, 0, 19045), true},
      {Version(VER_PLATFORM_WIN32s, 3, 10, 0), false},
  };
  // The extended query answers 6 GiB free of 8 GiB; the classic one answers 1000 free of 3000
  // clusters, each of 8 sectors of 512 bytes.
  scripted.available = 6ull << 30;
  scripted.total = 8ull << 30;
  scripted.freeClusters = 1000;
  scripted.totalClusters = 3000;
  for (size_t row = 0; row < std::size(cases); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    scripted.version = cases[row].version;
    scripted.calls.clear();
    // Preset to 7 so that each output is seen to be written.
    DWORD freeLow = 7, freeHigh = 7, totalLow = 7, totalHigh = 7;
    // 0 means success.
    EXPECT_EQ(rxsystem::QueryDiskSpace("D:\\", &freeLow, &freeHigh, &totalLow, &totalHigh), 0);
    if (cases[row].extended) {
      EXPECT_EQ(scripted.calls, (std::vector<std::string>{"version", "extended D:\\"}));
      // The high and low words together give back the 64-bit figure.
      EXPECT_EQ((uint64_t{freeHigh} << 32) | freeLow, 6ull << 30);
      EXPECT_EQ((uint64_t{totalHigh} << 32) | totalLow, 8ull << 30);
    } else {
      EXPECT_EQ(scripted.calls, (std::vector<std::string>{"version", "classic D:\\"}));
      // The classic figure, 512 × 8 × 1000 = 4096000 bytes, fits in the low word, so both high
      // words are 0.
      EXPECT_EQ(freeLow, 512u * 8 * 1000);
      EXPECT_EQ(totalLow, 512u * 8 * 3000);
      EXPECT_EQ(freeHigh, 0u);
      EXPECT_EQ(totalHigh, 0u);
    }
  }
}

TEST_F(DriveSeam, AFailedQueryAnswersZeroAndHasNoFallback) {
  DWORD freeLow = 7, freeHigh = 7, totalLow = 7, totalHigh = 7;
  scripted.available = 12345;
  // The extended query fails, even though it filled in 12345.
  scripted.extendedResult = 1;
  // A failure answers nonzero, with no retry through the classic query, and every output is
  // cleared.
  EXPECT_NE(rxsystem::QueryDiskSpace("C:\\", &freeLow, &freeHigh, &totalLow, &totalHigh), 0);
  EXPECT_EQ(scripted.calls, (std::vector<std::string>{"version", "extended C:\\"}));
  EXPECT_EQ(freeLow | freeHigh | totalLow | totalHigh, 0u);
  // The export turns the failure into 0 kilobytes.
  EXPECT_EQ(Free("C:"), 0u);

  // A platform that takes the classic query, and a classic query that fails.
  scripted.version = Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950);
  scripted.classicResult = FALSE;
  scripted.freeClusters = 99;
  freeLow = 7;
  // Outputs the caller does not want may be null.
  EXPECT_NE(rxsystem::QueryDiskSpace("C:\\", &freeLow, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(freeLow, 0u);
  EXPECT_EQ(Total("C:"), 0u);
}

TEST_F(DriveSeam, AShareIsQueriedThroughATemporaryConnection) {
  // A version that takes the classic query. The share is reached through a temporary connection.
  scripted.version = Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950);
  scripted.freeClusters = 100;
  scripted.totalClusters = 400;
  // 100 free clusters of 8 sectors of 512 bytes are 409600 bytes, or 400 KB. The calls show the
  // share given a closing backslash, connected as z:, queried there, and then cancelled by force.
  EXPECT_EQ(Free("\\\\server\\share"), 512u * 8 * 100 / 1024);
  EXPECT_EQ(scripted.calls, (std::vector<std::string>{"version", "connect \\\\server\\share\\ to z:",
                                                      "classic z:", "cancel z: forced"}));

  scripted.calls.clear();
  scripted.classicResult = FALSE;
  // A share written with its closing backslash works the same way.
  EXPECT_EQ(Total("\\\\server\\share\\"), 0u);
  EXPECT_EQ(scripted.calls.back(), "cancel z: forced") << "cancelled after a failed query too";

  scripted.calls.clear();
  // Connecting fails because z: is already in use, and the query ends with 0.
  scripted.connectResult = ERROR_ALREADY_ASSIGNED;
  EXPECT_EQ(Total("\\\\server\\share"), 0u);
  EXPECT_EQ(scripted.calls, (std::vector<std::string>{"version", "connect \\\\server\\share\\ to z:"}))
      << "z: taken: nothing was connected, so nothing is cancelled";
}

TEST_F(DriveSeam, DiskSpaceInKilobytesFromTheRootOfTheName) {
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  // The first three characters, the root of the current drive, are what an empty or a null name
  // queries.
  const std::string currentRoot = std::string(current, 3);
  // 259 characters with no closing backslash: adding one leaves no room, so row 9 is refused
  // before any query.
  const std::string tooLong(259, 'c');                      // no room for the closing backslash
  // 258 characters and a backslash, 259 in all, already closed, so nothing needs adding and row 10
  // is queried as it stands.
  const std::string closedLong = tooLong.substr(1) + "\\";  // fills the buffer exactly
  struct Case {
    const char* name;
    uint64_t bytes;
    uint32_t kilobytes;
    std::string root;  // empty: no query
  };
  // The roots taken: a drive with or without its backslash, and a bare letter, a share or a path
  // each given a closing backslash. 1023 bytes are less than one kilobyte and give 0. (4 << 40) -
  // 1024 bytes are exactly 4294967295 KB, the largest 32-bit value; rows 7 and 8 would need more
  // and are held there.
  const Case cases[] = {
      // 0
      {"C:", 6ull << 30, 6291456, "C:\\"},
      {"C:\\", 6ull << 30, 6291456, "C:\\"},
      {"c", 1023, 0, "c\\"},
      {"\\\\srv\\share", 1ull << 32, 4194304, "\\\\srv\\share\\"},
      {"", 5000, 4, currentRoot},
      // 5
      {nullptr, 5000, 4, currentRoot},
      {"D:\\data", (4ull << 40) - 1024, 0xFFFFFFFF, "D:\\data\\"},
      // Beyond what 32 bits of kilobytes hold the answer stays at the largest value.
      {"D:", 4ull << 40, 0xFFFFFFFF, "D:\\"},
      {"D:", 9ull << 40, 0xFFFFFFFF, "D:\\"},
      {tooLong.c_str(), 5000, 0, ""},
      // 10
      {closedLong.c_str(), 5000, 4, closedLong},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row));
    // Each row runs for free space and for the total, with the other figure set to 0, so a mix-up
    // of the two would show.
    for (bool total : {false, true}) {
      scripted.calls.clear();
      scripted.available = total ? 0 : c.bytes;
      scripted.total = total ? c.bytes : 0;
      EXPECT_EQ(total ? Total(c.name) : Free(c.name), c.kilobytes) << (total ? "total" : "free");
      // Rows with a root expect exactly the version query and one extended query; the refused row
      // expects no call at all.
      if (!c.root.empty())
        EXPECT_EQ(scripted.calls, (std::vector<std::string>{"version", "extended " + c.root}));
      else
        EXPECT_TRUE(scripted.calls.empty());
    }
  }
  // The classic query's figures of a disk beyond 4 GB do not wrap.
  scripted.version = Version(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950);
  // Clusters of 64 sectors of 512 bytes hold 32768 bytes each. 200000 of them make 6553600000
  // bytes, past 32 bits, which is 6400000 KB once divided.
  scripted.bytes = 512;
  scripted.sectors = 64;
  scripted.totalClusters = 200000;  // 6.1 GB
  EXPECT_EQ(Total("E:"), 6400000u);
}

TEST_F(DriveSeam, DriveTypeWordsCDDrivesAndTheDriveList) {
  // The same table as in the real-machine test, now with each type scripted for D.
  const auto& cases = kDriveTypeWords;
  for (size_t row = 0; row < std::size(cases); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    scripted.types['D' - 'A'] = cases[row].type;
    scripted.calls.clear();
    // Only the root, "d:\" as it was given, reaches the type query, not the rest of the path.
    EXPECT_EQ(Text(SysGetDriveType(&context, "d:\\data")), cases[row].word);
    EXPECT_EQ(scripted.calls, std::vector<std::string>{"type d:\\"}) << "the letter as given";
    // 1 only for a CD-ROM drive.
    EXPECT_EQ(SysIsCDDrive(&context, "d"), cases[row].type == DRIVE_CDROM ? 1 : 0);
  }

  // Letters without a root are left out of the list, and so is G with its unknown type; the
  // removable, fixed, CD-ROM and remote drives are listed.
  std::fill(std::begin(scripted.types), std::end(scripted.types), DRIVE_NO_ROOT_DIR);
  scripted.types[0] = DRIVE_REMOVABLE;
  scripted.types[2] = DRIVE_FIXED;
  scripted.types[3] = DRIVE_CDROM;
  scripted.types[6] = DRIVE_UNKNOWN;
  scripted.types[7] = DRIVE_REMOTE;
  EXPECT_EQ(Text(SysGetDriveList(&context)), "A\rC\rD\rH\r");
  scripted.calls.clear();
  // The search begins at C and stops at the first CD-ROM, so only C and D are asked.
  EXPECT_EQ(Text(SysGetCDDrive(&context)), "D");
  EXPECT_EQ(scripted.calls, (std::vector<std::string>{"type C:\\", "type D:\\"}));
  scripted.types[3] = DRIVE_FIXED;
  scripted.types[25] = DRIVE_CDROM;
  // With D now fixed, the search reaches Z.
  EXPECT_EQ(Text(SysGetCDDrive(&context)), "Z");
  scripted.types[25] = DRIVE_FIXED;
  scripted.types[0] = DRIVE_CDROM;  // the search begins at C
  // No CD drive from C on gives no string at all.
  EXPECT_EQ(SysGetCDDrive(&context), nullptr);
  std::fill(std::begin(scripted.types), std::end(scripted.types), DRIVE_FIXED);
  HostString all = StandInHost::TakeString(SysGetDriveList(&context));
  // 26 drives, each a letter and its carriage return, make 52 characters, ending with Y and Z.
  EXPECT_EQ(all.text.size(), 52u);
  EXPECT_EQ(all.text.substr(48), "Y\rZ\r");
}

}  // namespace
