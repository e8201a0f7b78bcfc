#pragma once
// File access the way users' data folders need it: paths written the Windows way, names looked
// up case-insensitively, writes that never leave half a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wex {

// "\" separators become "/".
std::string NativeSeparators(std::string_view path);

// Finds an existing file or directory whose path matches `path` with every component compared
// case-insensitively (ASCII). Exact matches win. Returns the path as it exists on disk, or
// std::nullopt when nothing matches.
std::optional<std::string> ResolvePath(std::string_view path);

// The path to use for opening or creating: the resolved path when it exists; otherwise the
// longest existing prefix resolved, followed by the remaining components as given.
std::string ResolveForWrite(std::string_view path);

bool FileExists(std::string_view path);       // a regular file, looked up case-insensitively
bool DirectoryExists(std::string_view path);  // likewise

// Names (not paths) in `dir` matching the DOS wildcard `pattern` ("?" one character, "*" any
// run), case-insensitively, sorted by name so the choice among several matches is stable.
std::vector<std::string> ListDirectory(std::string_view dir, std::string_view pattern);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Opens `path`, exactly as given, for reading when it is a regular file; every file the program
// reads is opened here. A FIFO or a device is never waited on (opened without blocking) and is
// refused like a directory: -1 with errno ENOENT when nothing is there, EISDIR or EINVAL when it
// is no regular file, else the error of open(). `size` receives the file's length.
// `leaveNonBlocking` saves the system call that makes the descriptor blocking again, for a
// reader that opens many files and takes EAGAIN (from a file system that passes the flag on)
// as its cue to do so.
int OpenRegularFile(const std::string& path, uint64_t* size = nullptr,
                    bool leaveNonBlocking = false);
// Likewise, looked up case-insensitively when the exact path does not exist.
int OpenRegularFileNoCase(std::string_view path, uint64_t* size = nullptr,
                          bool leaveNonBlocking = false);

// The whole contents of a regular file (looked up case-insensitively); std::nullopt when it is
// missing, unreadable or no regular file.
std::optional<std::string> ReadWholeFile(std::string_view path);
std::optional<uint64_t> FileLength(std::string_view path);

// Writes to a temporary file beside the target ("<target>.tmpNNNNNN"), flushes it and renames
// it over the target. The temporary file is locked (flock) until it is renamed or removed, so
// RemoveStaleTempFiles can tell a live write from one a killed run left.
bool WriteFileAtomic(std::string_view path, std::string_view contents);
// WriteFileAtomic for many files (path, contents) at once, each file written to its temporary
// file and renamed, the data made durable by one file-system sync per batch of files rather
// than one per file. The paths are used as given (no case-insensitive look-up: the caller
// resolves them). Returns how many were written; a file that could not be written keeps its
// old contents.
int WriteFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files);
// As WriteFileAtomic, but leaves the file alone (not even rewritten) when it already holds
// exactly `contents`.
bool WriteFileIfChanged(std::string_view path, std::string_view contents);
// Removes the temporary files of WriteFileAtomic in `dir` that no running write holds: those of
// runs that were killed or crashed half-way. Returns how many were removed.
int RemoveStaleTempFiles(std::string_view dir);

// A code that will become part of a file name: 1 or more characters, no path separator, no "..".
bool IsPlainFileName(std::string_view name);

}  // namespace wex
