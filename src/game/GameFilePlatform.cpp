/*
 * Implements the platform file for Windows and for POSIX behind one interface. Open turns the mode
 * into access, sharing or locking and creation choices, and every later call works on the handle,
 * which is stored as an integer. Reads and writes take explicit offsets and loop until the whole
 * count is done, so calls share no file position. Every failure goes through Fail, which throws
 * EGameFileError with the path and the system's own text; a file that is not there throws
 * EGameFileMissing instead. The observer, if one is set, hears of each write, truncation and flush
 * only after it succeeded.
 */
#include "game/GameFilePlatform.h"

#include "game/GameFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

TPlatformFile::TPlatformFile(std::string path, std::intptr_t handle) : FPath(std::move(path)), FHandle(handle) {}

#ifdef _WIN32

namespace {

std::wstring Widen(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    // The first call asks only for the length in UTF-16 units; the second fills a buffer of
    // exactly that size.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string LastErrorText()
{
    const DWORD code = GetLastError();
    char *buffer = nullptr;
    const DWORD n =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    // FormatMessageA allocates the buffer itself; when it finds no message text, the numeric code
    // is used instead, as in "error 5".
    std::string text = n ? std::string(buffer, n) : "error " + std::to_string(code);
    LocalFree(buffer);
    // System messages end in a period and a line break; these are stripped so the text can sit
    // inside a longer message.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text;
}

HANDLE H(std::intptr_t h)
{
    return reinterpret_cast<HANDLE>(h);
}

} // namespace

std::unique_ptr<TPlatformFile> TPlatformFile::Open(const std::string &path, TMode mode)
{
    const DWORD access = mode == TMode::OpenShared ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // Other readers are welcome; other writers are denied while we hold the file.
    const DWORD share = mode == TMode::OpenShared ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    // CREATE_ALWAYS creates or truncates the file; both open modes refuse a file that does not
    // exist.
    const DWORD disposition = mode == TMode::CreateExclusive ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE h = CreateFileW(Widen(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // The code is taken before the message is built, so the missing-file test sees the error
        // of the open itself.
        const DWORD code = GetLastError();
        const std::string message = "Cannot open file \"" + path + "\": " + LastErrorText();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            throw EGameFileMissing(message);
        throw EGameFileError(message);
    }
    return std::unique_ptr<TPlatformFile>(new TPlatformFile(path, reinterpret_cast<std::intptr_t>(h)));
}

TPlatformFile::~TPlatformFile()
{
    CloseHandle(H(FHandle));
}

void TPlatformFile::Fail(const char *what) const
{
    throw EGameFileError(std::string(what) + " \"" + FPath + "\": " + LastErrorText());
}

std::uint64_t TPlatformFile::Size() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(H(FHandle), &size))
        Fail("Cannot get the size of");
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t TPlatformFile::ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const
{
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED ov{};
        const std::uint64_t at = offset + done;
        ov.Offset = static_cast<DWORD>(at);
        ov.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        // ReadFile takes a DWORD count, so large requests are read in chunks of at most 1 GiB; the
        // OVERLAPPED offsets make each read positioned, even on a synchronous handle.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        if (!ReadFile(H(FHandle), static_cast<char *>(buffer) + done, want, &got, &ov)) {
            // Reading past the end ends the loop with the bytes read so far instead of throwing.
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            Fail("Cannot read");
        }
        // A successful read of zero bytes also means the end of the file; without this break the
        // loop would never end.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void TPlatformFile::WriteAt(std::uint64_t offset, const void *data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED ov{};
        const std::uint64_t at = offset + done;
        ov.Offset = static_cast<DWORD>(at);
        ov.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        // A write that reports zero bytes is treated as a failure, since retrying it could loop
        // forever.
        if (!WriteFile(H(FHandle), static_cast<const char *>(data) + done, want, &put, &ov) || put == 0)
            Fail("Cannot write");
        done += put;
    }
    // The observer hears of the whole write once, with the caller's offset and count, and only
    // after every chunk succeeded.
    if (FObserver)
        FObserver->Written(offset, count);
}

void TPlatformFile::Truncate(std::uint64_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    // Truncation moves the handle's file pointer; nothing else here depends on that pointer,
    // because reads and writes carry their own offsets.
    if (!SetFilePointerEx(H(FHandle), at, nullptr, FILE_BEGIN) || !SetEndOfFile(H(FHandle)))
        Fail("Cannot truncate");
    if (FObserver)
        FObserver->Truncated(size);
}

void TPlatformFile::Flush()
{
    if (!FlushFileBuffers(H(FHandle)))
        Fail("Cannot flush");
    if (FObserver)
        FObserver->Flushed();
}

#else

namespace {

int Fd(std::intptr_t h)
{
    return static_cast<int>(h);
}

} // namespace

std::unique_ptr<TPlatformFile> TPlatformFile::Open(const std::string &path, TMode mode)
{
    // O_CREAT is used without O_TRUNC, so an existing file is cut only after the lock below is
    // held.
    const int flags =
        (mode == TMode::OpenShared ? O_RDONLY : O_RDWR) | (mode == TMode::CreateExclusive ? O_CREAT : 0) | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        const int err = errno;
        const std::string message = "Cannot open file \"" + path + "\": " + std::strerror(err);
        if (err == ENOENT)
            throw EGameFileMissing(message);
        throw EGameFileError(message);
    }
    // flock locks belong to this open file, so a second open in the same process is refused too
    // (fcntl locks would not be, and closing any descriptor of the file would drop them).
    if (mode != TMode::OpenShared && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which could overwrite it.
        const int err = errno;
        ::close(fd);
        throw EGameFileError("Cannot open file \"" + path + "\": it is in use by another writer (" +
                             std::strerror(err) + ")");
    }
    auto file = std::unique_ptr<TPlatformFile>(new TPlatformFile(path, fd));
    if (mode == TMode::CreateExclusive)
        file->Truncate(0); // only once we hold the lock: never cut a file someone else writes
    return file;
}

TPlatformFile::~TPlatformFile()
{
    ::close(Fd(FHandle));
}

void TPlatformFile::Fail(const char *what) const
{
    // Fail reads errno, so it must run directly after the system call that failed.
    throw EGameFileError(std::string(what) + " \"" + FPath + "\": " + std::strerror(errno));
}

std::uint64_t TPlatformFile::Size() const
{
    struct stat st
    {
    };
    if (::fstat(Fd(FHandle), &st) != 0)
        Fail("Cannot get the size of");
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t TPlatformFile::ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(Fd(FHandle), static_cast<char *>(buffer) + done, count - done, static_cast<off_t>(offset + done));
        // A read interrupted by a signal is retried; any other error throws.
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot read");
        }
        // Zero bytes means the end of the file, so the caller gets a short count.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void TPlatformFile::WriteAt(std::uint64_t offset, const void *data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(Fd(FHandle), static_cast<const char *>(data) + done, count - done,
                                     static_cast<off_t>(offset + done));
        // An interrupted write is retried from the same place; a partial write continues from
        // done.
        if (put < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot write");
        }
        done += static_cast<std::size_t>(put);
    }
    if (FObserver)
        FObserver->Written(offset, count);
}

void TPlatformFile::Truncate(std::uint64_t size)
{
    if (::ftruncate(Fd(FHandle), static_cast<off_t>(size)) != 0)
        Fail("Cannot truncate");
    if (FObserver)
        FObserver->Truncated(size);
}

void TPlatformFile::Flush()
{
    // The observer is told of the flush only once fsync has returned successfully.
    if (::fsync(Fd(FHandle)) != 0)
        Fail("Cannot flush");
    if (FObserver)
        FObserver->Flushed();
}

#endif
