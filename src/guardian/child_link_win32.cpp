// Windows: the guarded child's end of the guardian's pipe, and crashes: an unhandled exception
// ends the process at once with the exception's code, with no error box and no debugger.
#include <cstdlib>
#include <string>

#include <windows.h>

#include "child_link.h"

namespace guardian::detail {
namespace {

HANDLE g_link = nullptr;

std::wstring Variable(const char* name) {
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  wchar_t buffer[2048];
  const DWORD length = ::GetEnvironmentVariableW(wide.c_str(), buffer, 2048);
  ::SetEnvironmentVariableW(wide.c_str(), nullptr);
  return length > 0 && length < 2048 ? std::wstring(buffer, length) : std::wstring{};
}

LONG WINAPI EndWithCrashCode(EXCEPTION_POINTERS* info) {
  const DWORD code = info != nullptr && info->ExceptionRecord != nullptr
                         ? info->ExceptionRecord->ExceptionCode
                         : static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION);
  ::TerminateProcess(::GetCurrentProcess(), code);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

bool OpenLinkToGuardian() {
  const std::wstring text = Variable(kPipeVariable);
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  const unsigned long long value = std::wcstoull(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != L'\0' || value == 0) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(value));
  if (::GetFileType(handle) != FILE_TYPE_PIPE) return false;
  // Nothing this process starts gets it; writes never wait for a guardian that stopped reading.
  ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  DWORD mode = PIPE_NOWAIT;
  ::SetNamedPipeHandleState(handle, &mode, nullptr, nullptr);
  g_link = handle;
  return true;
}

void SendToGuardian(char byte) {
  if (g_link == nullptr) return;
  DWORD written = 0;
  ::WriteFile(g_link, &byte, 1, &written, nullptr);
}

void EndAtOnceOnCrash() {
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  ::SetUnhandledExceptionFilter(&EndWithCrashCode);
}

std::wstring TakeRestartReason() { return Variable(kReasonVariable); }

}  // namespace guardian::detail
