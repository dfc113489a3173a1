/*
 * Gives a test a real directory to work in and a way to lock a file inside it. The folder object
 * claims an unused directory name, builds subfolders and files under it, and deletes the whole
 * tree in its destructor. Deletion ignores errors, so a lock on a file inside must be released
 * first: declare the lock after the folder.
 */
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace gw::test {

// A fresh folder under the system's temp folder, removed with everything in it
// when the test ends.
class TestFolder {
public:
    TestFolder() {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        std::string base = std::string(temp) + "gw-test-" + std::to_string(GetCurrentProcessId()) + "-";
        // Only a name already taken moves on to the next number: a second folder alive in the same
        // process gets "-1" after "-0". Any other error throws, which also keeps the loop from
        // running forever.
        for (int i = 0;; ++i) {
            path_ = base + std::to_string(i);
            if (CreateDirectoryA(path_.c_str(), nullptr)) break;
            if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + path_);
        }
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder() { RemoveTree(path_); }

    [[nodiscard]] const std::string& Path() const noexcept { return path_; }

    // Creates the folder `relative` (and the folders above it); returns its full path.
    std::string MakeFolder(const std::string& relative) const {
        std::string full = path_;
        std::size_t start = 0;
        // Adds one path part per turn, since CreateDirectoryA makes only the last level. For "a\b"
        // the first turn creates "a" and sets start to 2, the second creates "a\b" and sets start
        // to 4, past the size 3, which ends the loop. Parts that already exist are accepted.
        while (start <= relative.size()) {
            std::size_t end = relative.find('\\', start);
            if (end == std::string::npos) end = relative.size();
            full += "\\" + relative.substr(start, end - start);
            if (!CreateDirectoryA(full.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
                throw std::runtime_error("cannot create " + full);
            start = end + 1;
        }
        return full;
    }

    // Writes a file with exactly these bytes, creating the folders above it.
    std::string WriteFile(const std::string& relative, std::string_view bytes) const {
        std::size_t slash = relative.rfind('\\');
        if (slash != std::string::npos) MakeFolder(relative.substr(0, slash));
        std::string full = path_ + "\\" + relative;
        HANDLE file = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + full);
        DWORD written = 0;
        // The leading :: is needed because this method hides the Win32 function of the same name.
        BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        if (!ok || written != bytes.size()) throw std::runtime_error("cannot write " + full);
        return full;
    }

private:
    static void RemoveTree(const std::string& path) {
        WIN32_FIND_DATAA data{};
        HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                // Following "." would recurse into this same folder without end, and ".." would
                // climb out of it.
                if (name == "." || name == "..") continue;
                std::string child = path + "\\" + name;
                // DeleteFileA refuses read-only files, so the attribute is cleared first.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileA(child.c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        // Succeeds only on an empty directory, so the children go first and the search handle is
        // closed before it.
        RemoveDirectoryA(path.c_str());
    }

    std::string path_;
};

// A file held open without sharing, as another program may hold it: every other
// opening fails with a sharing violation until the object goes.
class HeldOpen {
public:
    // The share mode of 0 makes the lock; the file must already exist.
    explicit HeldOpen(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen() { CloseHandle(handle_); }

private:
    HANDLE handle_;
};

}  // namespace gw::test
