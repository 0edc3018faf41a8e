// Replacing a file so that a crash at any moment leaves either the old or the
// new content under its name, and sweeping up the temporary files of writers
// that died.
//
// A write goes to "<path>.tmp-<16 lowercase hex digits>" in the same folder.
// The writer holds an exclusive lock (flock) on that file from the moment it
// exists until it has been renamed into place, so a temporary file whose lock
// is free belongs to a dead writer: the lock goes with the process. That holds
// across processes and machines sharing a folder (two presolve shards writing
// to one cache), as far as the file system supports locks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace natives {

// True for a file name of the form the writer gives its temporary files.
bool isTemporaryFileName(std::string_view name);

// Removes the temporary files in `folder` whose writers are gone, and returns
// how many it removed. A file that is locked, or whose lock cannot be tested
// and that is younger than any write can take (an hour), stays. Never throws:
// a file it cannot check is left alone.
int removeDeadTemporaryFiles(const std::filesystem::path& folder);

// Writes `bytes` to a locked temporary file next to `path`, flushes it to
// disk, renames it over `path` and flushes the folder, after sweeping the
// folder with removeDeadTemporaryFiles. Throws std::system_error on failure,
// and then leaves no temporary file behind.
void replaceFileDurably(const std::filesystem::path& path, std::string_view bytes);

// The same written piece by piece, for a file too large to hold in memory: the temporary file exists
// (swept folder, locked) from construction, `append` adds bytes at its end, `overwrite` replaces bytes
// already written (a header whose sizes and checksums are known last), and `commit` flushes it and renames
// it over `path`. Without a commit (an exception on the way) the destructor removes the temporary file, so
// the old content, if any, stays under `path`. Failures throw std::system_error.
class DurableFileWriter {
  public:
    explicit DurableFileWriter(const std::filesystem::path& path);
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    void append(std::string_view bytes);
    void overwrite(std::uint64_t offset, std::string_view bytes);
    std::uint64_t size() const { return size_; }
    void commit();

  private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool committed_ = false;
};

}  // namespace natives
