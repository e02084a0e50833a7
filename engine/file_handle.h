// The one way the program touches files: an owner of one open file with
// open, create, read, write and seek.
//
// Files are data files of the current directory, named by plain file names
// (no directory part): the exact name is tried first, then a case-insensitive
// match among the directory's entries, so data copied from a disc in upper or
// lower case is found either way. A file is held exclusively while open: a
// second open of the same file, from this program or another copy, fails.
#pragma once

#include <cstdint>
#include <string>

class FileHandle {
public:
    enum Mode { WRITE = 0, READ = 1, READ_WRITE = 2 };               // other values: no access
    enum Origin { FROM_START = 0, FROM_CURRENT = 1, FROM_END = 2 };  // others: from start

    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens an existing file. 1 done; 0 when already open (nothing changes)
    // or when the file cannot be opened (the handle stays closed).
    int Open(const char* name, int mode);
    // A new file for reading and writing, or the existing one truncated to 0.
    // 1 done; 0 when already open or on failure.
    int Create(const char* name);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Bytes read (up to n, fewer at the end of the file); 0 when closed.
    int Read(void* buffer, uint32_t n);
    // Bytes written; 0 when closed.
    int Write(const void* buffer, uint32_t n);
    // New position from the start; -1 when closed or the move failed.
    int Seek(int32_t distance, int origin);
    // Reads at an offset from the start. 0 when closed or when the position
    // cannot be set to exactly that offset; otherwise the bytes read.
    int ReadAt(uint32_t offset, void* buffer, uint32_t n);
    // Writes what is buffered through to the disk. 1 done; 0 when closed or
    // on failure.
    int Flush();

private:
    int fd_ = -1;
    bool canRead_ = false;
    bool canWrite_ = false;
};

// The name on disk of a data file of the current directory: `name` itself
// when it exists, else the first directory entry equal to it ignoring ASCII
// case. False for a name that is not a plain file name (empty, ".", "..", or
// holding '/' or '\\') or that matches nothing.
bool FindDataFile(const char* name, std::string* onDisk);

// Whether the last open of this data file failed because another handle
// (another program, or this one) held it, and no open has held it since.
bool DataFileFoundHeld(const char* name);

// Renames the data file `from` over the data file `to` (the name it has on
// disk when it exists, whatever its case) in one step: `to` is either the
// old file or the new one, never a part. 1 done, 0 on failure.
int ReplaceDataFile(const char* from, const char* to);
// Removes a data file; 1 done.
int RemoveDataFile(const char* name);
