// The Windows services both programs use: environment, files, folders, processes
// and the message box. Strings are UTF-8 inside the programs and UTF-16 at the API.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

std::wstring wide(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

std::string env(const std::string& name);  // "" when unset
std::string currentDir();
bool exists(const std::string& path);
bool isFolder(const std::string& path);
// Creates the folder and its missing parents; the system's reason when it is not a folder afterwards.
std::optional<std::string> createFolders(const std::string& path);
// Creates or truncates and writes all bytes; the error text is "<op> <path>: <reason>".
std::optional<std::string> writeFile(const std::string& path, const std::string& bytes);
std::string systemReason(unsigned long code);

struct Started {
  std::uint32_t pid;
  std::uintptr_t handle;
};
// Standard handles on the null device, no creation flags, inherited environment
// and folder. An empty program lets Windows search for the first argument's name.
std::optional<Started> startProcess(const std::string& program, const std::vector<std::string>& args,
                                   unsigned long* error = nullptr);
void waitForProcess(std::uintptr_t handle);
void closeHandle(std::uintptr_t handle);

void msgBox(const std::string& text, const std::string& caption);

}  // namespace platform
