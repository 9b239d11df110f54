#pragma once

// The few operating-system calls the game file needs: opening with other writers denied,
// positioned reads and writes, truncation and flushing to disk. The rest of the game file is
// portable; everything platform-specific stays in GameFilePlatform.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Told of every write, truncation and flush that succeeded on one file. The game file's promise
// is that a block is on the disk before anyone counts it as kept; this is where a test sees that.
class IPlatformFileObserver
{
  public:
    virtual ~IPlatformFileObserver() = default;
    virtual void Written(std::uint64_t offset, std::size_t count) = 0;
    virtual void Truncated(std::uint64_t size) = 0;
    virtual void Flushed() = 0;
};

class TPlatformFile
{
  public:
    enum class TMode
    {
        CreateExclusive, // create or truncate, read and write, other writers denied
        OpenExclusive,   // existing file, read and write, other writers denied
        OpenShared,      // existing file, read only, no lock taken (readers never disturb the writer)
    };

    // Throws EGameFileError with the path and the system's reason.
    static std::unique_ptr<TPlatformFile> Open(const std::string &path, TMode mode);
    ~TPlatformFile();
    TPlatformFile(const TPlatformFile &) = delete;
    TPlatformFile &operator=(const TPlatformFile &) = delete;

    std::uint64_t Size() const;
    // Reads up to `count` bytes at `offset`; returns how many were read (less only at the end).
    std::size_t ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const;
    void WriteAt(std::uint64_t offset, const void *data, std::size_t count);
    void Truncate(std::uint64_t size);
    void Flush(); // to the disk, so a crash of the machine keeps what was written
    // Not owned; null (the default) tells no one.
    void SetObserver(IPlatformFileObserver *Observer) { FObserver = Observer; }

  private:
    TPlatformFile(std::string path, std::intptr_t handle);
    [[noreturn]] void Fail(const char *what) const;

    std::string FPath;
    std::intptr_t FHandle;
    IPlatformFileObserver *FObserver = nullptr;
};
