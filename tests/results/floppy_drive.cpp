/*
 * Gives the tests an A: drive backed by a folder on the host: the constructor points the prefix's
 * dosdevices/a: link at a per-process folder, or leaves the link removed when the drive should be
 * absent, and then waits until the drive answers accordingly. Read gets a file's bytes through the
 * folder's drive-Z path, and the destructor removes both the link and the folder.
 */
#include "tests/results/floppy_drive.h"

#include <stdexcept>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/wait.h"
#include "tests/support/x_desktop.h"

namespace results_tests {

using testing_support::PrefixFolder;
using testing_support::RunHostCommand;

namespace {

// True only when the root of a: exists and is a directory.
bool DriveAnswers() {
  DWORD attributes = GetFileAttributesW(L"a:\\");
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

FloppyDrive::FloppyDrive(bool present) {
  link_ = PrefixFolder() + "/dosdevices/a:";
  // The process id keeps test processes that run at the same time out of each other's folders.
  unixFolder_ = PrefixFolder() + "/kelmora-floppy-" + std::to_string(GetCurrentProcessId());
  folder_ = testing_support::PathOnDriveZ(unixFolder_);
  // Clears a link or folder left behind by an earlier run before the new one is made.
  RunHostCommand("/bin/rm -rf " + link_ + " " + unixFolder_);
  if (present) {
    CreateDirectoryW(folder_.c_str(), nullptr);
    RunHostCommand("/bin/ln -s " + unixFolder_ + " " + link_);
  }
  // The drives are looked up again at most once a second.
  const auto followed = testing_support::WaitUntil(
      [&] { return DriveAnswers() == present; },
      present ? "the A: drive answers at its new link" : "the A: drive has gone with its link");
  // The drive has to match `present` before any test uses it; otherwise the wait's message is
  // thrown.
  if (!followed) throw std::runtime_error(followed.message());
}

FloppyDrive::~FloppyDrive() {
  // Errors are swallowed because a destructor must not throw.
  try {
    RunHostCommand("/bin/rm -rf " + link_ + " " + unixFolder_);
  } catch (...) {
  }
}

std::string FloppyDrive::Read(const std::wstring& name, bool* exists) const {
  return testing_support::ReadFileBytes(folder_ + L"\\" + name, exists);
}

}  // namespace results_tests
