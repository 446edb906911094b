// Starting the program and other commands on Windows: CreateProcessW with
// a command line quoted as the C runtime splits it, the standard handles
// handed over, and the pipe's own count of bytes to tell where a held run
// waits.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "support/harness.h"

namespace velmorix {

namespace {

// The tests' narrow strings are in the ANSI code page, as the C runtime's
// and std::filesystem's are: turned to UTF-16 and back through it, an
// argument reaches the program's argv with the bytes the test gave.
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// One word of a command line, quoted so that the child's C runtime reads
// it back unchanged: backslashes are doubled only before a quote.
std::wstring quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(2 * slashes, L'\\');
  return out + L"\"";
}

// The started processes still to be waited for, by process id.
std::map<int, HANDLE>& started() {
  static std::map<int, HANDLE> processes;
  return processes;
}

HANDLE inheritableCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    throw std::runtime_error("cannot hand over a handle");
  return copy;
}

// The handle a child gets for one of its streams: a capture file, none
// when it is to be closed, or a copy of the descriptor given.
HANDLE handOver(int given, const std::string& capture) {
  if (given == ProcessSetup::kClosed) return nullptr;
  if (given >= 0) return inheritableCopy(reinterpret_cast<HANDLE>(_get_osfhandle(given)));
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(wide(capture).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot capture into " + capture);
  return file;
}

// True when the program, as CreateProcessW would find it (on PATH, with
// .exe added), is a Windows program. A Windows layer over Linux may start
// a Linux program too, but without the handles given it: the commands a
// test finds on PATH of its Linux host are not started at all.
bool isWindowsProgram(const std::string& program) {
  std::wstring name = wide(program);
  wchar_t found[MAX_PATH];
  DWORD length = SearchPathW(nullptr, name.c_str(), L".exe", MAX_PATH, found, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  HANDLE file = CreateFileW(found, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char head[2] = {};
  DWORD got = 0;
  bool read = ReadFile(file, head, sizeof head, &got, nullptr);
  CloseHandle(file);
  return read && got == 2 && head[0] == 'M' && head[1] == 'Z';
}

}  // namespace

int startCommand(const std::string& directory, const std::vector<std::string>& command, const ProcessSetup& setup) {
  std::vector<std::string> inherited;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* e = block; *e != L'\0'; e += wcslen(e) + 1)
      if (*e != L'=') inherited.push_back(narrow(e));  // "=C:=C:\..." entries are the shell's own
    FreeEnvironmentStringsW(block);
  }
  std::wstring environment;
  for (const std::string& entry : childEnvironment(inherited, setup)) environment += wide(entry) + L'\0';
  environment += L'\0';

  // The program's path is made whole here: the child starts in another
  // directory, where a path from the root of this one's drive may not lead.
  std::vector<std::string> words = command;
  if (words[0].find_first_of("/\\") != std::string::npos) words[0] = std::filesystem::absolute(words[0]).string();
  if (!isWindowsProgram(words[0])) throw std::runtime_error("cannot start " + words[0] + ": no Windows program");
  std::wstring line;
  for (const std::string& word : words) line += (line.empty() ? L"" : L" ") + quoted(wide(word));

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  startup.hStdOutput = handOver(setup.out, capturePath(directory, ".out"));
  startup.hStdError = handOver(setup.err, capturePath(directory, ".err"));
  PROCESS_INFORMATION process{};
  BOOL made = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                             environment.data(), wide(directory).c_str(), &startup, &process);
  DWORD error = GetLastError();
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!made) throw std::runtime_error("cannot start " + words[0] + ": error " + std::to_string(error));
  CloseHandle(process.hThread);
  int pid = static_cast<int>(process.dwProcessId);
  started()[pid] = process.hProcess;
  return pid;
}

void setVariable(const char* name, const char* value) {
  // An empty value removes the variable.
  _putenv_s(name, value == nullptr ? "" : value);
}

// Whether a read-only file keeps this process from writing it: an
// administrator is kept out as everyone is, but a Windows layer over a
// POSIX system run as root is not.
bool isSuperuser() {
  static const bool superuser = [] {
    std::filesystem::path probe = std::filesystem::temp_directory_path() / "velmorix-read-only-probe";
    HANDLE made = CreateFileW(probe.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_READONLY, nullptr);
    if (made == INVALID_HANDLE_VALUE) return false;
    CloseHandle(made);
    HANDLE written = CreateFileW(probe.wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    bool writable = written != INVALID_HANDLE_VALUE;
    if (writable) CloseHandle(written);
    SetFileAttributesW(probe.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(probe.wstring().c_str());
    return writable;
  }();
  return superuser;
}

// Counted handle by handle: handles are multiples of 4, and
// GetProcessHandleCount is not implemented by every Windows layer.
size_t openDescriptors() {
  size_t count = 0;
  DWORD flags = 0;
  for (uintptr_t value = 4; value < (1u << 16); value += 4)
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  return count;
}

ProcessResult finishVelmorix(const std::string& directory, int pid) {
  ProcessResult result;
  auto found = started().find(pid);
  if (found == started().end()) throw std::runtime_error("no process " + std::to_string(pid) + " to wait for");
  WaitForSingleObject(found->second, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(found->second, &code);
  CloseHandle(found->second);
  started().erase(found);
  // Windows has no signals: every process ends by its own exit status.
  result.exited = true;
  result.status = static_cast<int>(code);
  for (auto [text, extension] : {std::pair{&result.out, ".out"}, std::pair{&result.err, ".err"}}) {
    std::string path = capturePath(directory, extension);
    *text = readFile(path);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return result;
}

HeldRun startHeldRun(const std::string& directory, ProcessSetup setup, bool* held) {
  HeldRun run;
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  constexpr DWORD kPipeSize = 4096;
  if (!CreatePipe(&reading, &writing, nullptr, kPipeSize)) throw std::runtime_error("no pipe");
  // Filled to its size, the pipe takes no byte more until it is read.
  const std::string block(kPipeSize, '.');
  DWORD put = 0;
  if (!WriteFile(writing, block.data(), kPipeSize, &put, nullptr)) throw std::runtime_error("pipe not filled");
  run.filler = put;
  run.log = _open_osfhandle(reinterpret_cast<intptr_t>(reading), _O_RDONLY | _O_BINARY);
  int writer = _open_osfhandle(reinterpret_cast<intptr_t>(writing), _O_WRONLY | _O_BINARY);
  setup.out = writer;
  run.pid = startVelmorix(directory, setup);
  _close(writer);
  // The bytes of a write that waits count in the pipe beside those in it:
  // more than the filler says the run has begun to show its first screen
  // and waits there.
  auto waits = [&] {
    DWORD available = 0;
    return PeekNamedPipe(reading, nullptr, 0, nullptr, &available, nullptr) && available > run.filler;
  };
  for (int i = 0; i < 1000 && !waits(); ++i) Sleep(10);
  *held = waits();
  return run;
}

ProcessResult finishHeldRun(const std::string& directory, HeldRun& run, std::string* log) {
  std::string text;
  char buffer[4096];
  for (int got; (got = _read(run.log, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  _close(run.log);
  run.log = -1;
  if (log != nullptr) *log = text.substr(std::min(run.filler, text.size()));
  return finishVelmorix(directory, run.pid);
}

}  // namespace velmorix
