/*
 * Carries one new file from open through write to commit or discard, with handle_ telling whether
 * a file is open. A successful open leaves handle_, temporaryName_ and target_ set together;
 * commit and discard end with the handle invalid and the name freed, so the object can be opened
 * again. What may be removed or replaced is judged by file identity, not by comparing names.
 */
#include "platform/replacing_file.h"

#include <cstring>
#include <utility>

namespace platform {

namespace {

// "<folder><stem>0.tmp", zero-terminated, in a heap block.
HeapPointer<char> temporaryName(const char* target, std::size_t folderLength, const char* stem) {
  const std::size_t stemLength = std::strlen(stem);
  // The extension's sizeof counts its terminating zero: folder "out/" and stem "page" need 4 + 4 +
  // 1 + 5 = 14 bytes.
  const std::size_t size = folderLength + stemLength + 1 + sizeof kTemporaryExtension;
  HeapPointer<char> name(static_cast<char*>(heapBlock(size)));
  char* at = name.get();
  std::memcpy(at, target, folderLength);
  at += folderLength;
  std::memcpy(at, stem, stemLength);
  at += stemLength;
  *at++ = kFirstTemporaryDigit;
  std::memcpy(at, kTemporaryExtension, sizeof kTemporaryExtension);
  return name;
}

}  // namespace

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : handle_(other.handle_),
      temporaryName_(std::move(other.temporaryName_)),
      target_(other.target_) {
  // Otherwise the destructor of `other` would close the handle and remove the file this object now
  // owns.
  other.handle_ = kInvalidFile;
}

OpenOutcome ReplacingFile::open(const char* target, std::size_t folderLength, const char* stem,
                                KeptFiles kept) {
  discard();
  FileIdentity targetIdentity{};
  const bool targetExists = fileIdentity(target, targetIdentity);
  if (targetExists && kept.holds(targetIdentity)) return OpenOutcome::kKept;
  temporaryName_ = temporaryName(target, folderLength, stem);
  // A reference into the name itself, so that ++digit turns "page0.tmp" into "page1.tmp" in place.
  char& digit = temporaryName_.get()[folderLength + std::strlen(stem)];
  const FileIdentity* const replaced = targetExists ? &targetIdentity : nullptr;
  for (; digit <= kLastTemporaryDigit; ++digit) {
    NewFile file = createFile(temporaryName_.get());
    // Only one retry: if the freed name is taken again in between, nameTaken sends the loop to the
    // next digit.
    if (file.handle == kInvalidFile && file.nameTaken && removeLeftover(kept, replaced)) {
      file = createFile(temporaryName_.get());
    }
    if (file.handle != kInvalidFile) {
      handle_ = file.handle;
      target_ = target;
      // Exclusive creation cannot yield a file that was already there, so only a target absent
      // before needs the check, which reads target_.
      if (targetExists || !isTargetsName()) return OpenOutcome::kOpen;
      closeAndRemove();
      continue;
    }
    if (!file.nameTaken) {
      temporaryName_.reset();
      return OpenOutcome::kFailed;
    }
  }
  temporaryName_.reset();
  return OpenOutcome::kNamesTaken;
}

bool ReplacingFile::removeLeftover(const KeptFiles& kept, const FileIdentity* target) const noexcept {
  FileIdentity leftover{};
  if (fileIdentity(temporaryName_.get(), leftover)) {
    if (kept.holds(leftover) || (target != nullptr && *target == leftover)) return false;
  }
  return removeFile(temporaryName_.get());
}

CommitResult ReplacingFile::commit() noexcept {
  if (!isOpen()) return {CommitOutcome::kNotWritten, 0};
  // The data reaches the disk before the name does: the move alone is made
  // durable, not the bytes it points to.
  const bool flushed = flushFile(handle_);
  // Closed even after a failed flush, so that the handle is not leaked and the file can be
  // removed.
  const bool closed = closeFile(handle_);
  handle_ = kInvalidFile;
  CommitResult result{CommitOutcome::kReplaced, 0};
  if (!flushed || !closed) {
    result.outcome = CommitOutcome::kNotWritten;
  } else if (const std::uint32_t error = replaceFile(temporaryName_.get(), target_)) {
    result = {CommitOutcome::kNotReplaced, error};
  }
  if (result.outcome != CommitOutcome::kReplaced) removeFile(temporaryName_.get());
  temporaryName_.reset();
  return result;
}

// A new target's name may be the temporary name as the system reads it (in
// another letter case on Windows): then the new file is the target's, and
// the move would leave it under the temporary name.
bool ReplacingFile::isTargetsName() const noexcept {
  FileIdentity target{};
  FileIdentity own{};
  return fileIdentity(target_, target) && fileIdentity(temporaryName_.get(), own) && target == own;
}

void ReplacingFile::closeAndRemove() noexcept {
  // Closing comes first: removeFile passes by a file that is still held open, even by this
  // program.
  closeFile(handle_);
  handle_ = kInvalidFile;
  removeFile(temporaryName_.get());
}

void ReplacingFile::discard() noexcept {
  if (!isOpen()) return;
  closeAndRemove();
  temporaryName_.reset();
}

}  // namespace platform
