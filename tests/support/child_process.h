// A program of this build started as a user starts it, and the windows it shows, found from
// outside its process.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/window_lookup.h"

namespace testing_support {

// A unix path as Wine's Z: drive (the unix root) shows it.
inline std::wstring PathOnDriveZ(const std::string& unixPath) {
  std::wstring w = L"Z:";
  for (char c : unixPath) w += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return w;
}

// A started program; one still running when the test ends is ended.
class ChildProcess {
 public:
  ChildProcess() = default;
  // Starts `program` with `arguments` after it on the command line.
  ChildProcess(const std::wstring& program, const std::wstring& arguments) { Start(program, arguments); }
  ~ChildProcess() { End(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False when it could not be started.
  bool Start(const std::wstring& program, const std::wstring& arguments) {
    commandLine_ = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    std::wstring cmd = commandLine_;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    return CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) !=
           FALSE;
  }
  bool Started() const { return pi_.hProcess != nullptr; }
  DWORD Pid() const { return pi_.dwProcessId; }
  const std::wstring& CommandLine() const { return commandLine_; }
  // Ends the program if it still runs and lets go of it.
  void End() {
    if (!pi_.hProcess) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 9);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    pi_ = {};
  }
  // True once the program has ended, waiting up to `timeoutMs`.
  bool Ended(DWORD timeoutMs) const { return WaitForSingleObject(pi_.hProcess, timeoutMs) == WAIT_OBJECT_0; }
  DWORD ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION pi_{};
  std::wstring commandLine_;
};

}  // namespace testing_support
