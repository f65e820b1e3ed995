#pragma once
// The system layer's functions under the names that the faulty build gives them
// (see tests/platform/CMakeLists.txt); the fault layer takes the ordinary names.

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace platform {

void* systemHeapAlloc(std::size_t size) noexcept;
void systemHeapFree(void* block) noexcept;
NewFile systemCreateFile(const char* name) noexcept;
bool systemWriteFile(FileHandle file, const void* data, std::uint32_t size) noexcept;
bool systemFlushFile(FileHandle file) noexcept;
bool systemCloseFile(FileHandle file) noexcept;
TargetState systemProbeTarget(const char* name) noexcept;
std::uint32_t systemReplaceFile(const char* from, const char* to) noexcept;
bool systemRemoveFile(const char* name) noexcept;
bool systemLongPathName(const char* name, char* longName) noexcept;
bool systemFileIdentity(const char* name, FileIdentity& identity) noexcept;

}  // namespace platform
