#pragma once
/// A shared library of native code loaded by name at first use, with its entries looked up by name.
#include <stdexcept>
#include <string>

/// The library or one of its entries could not be found.
class NativeLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NativeLibrary {
public:
    /// A library called `name`: the file "lib<name>.so", looked for beside the executable first, then in the
    /// folders the executable's own libraries are searched in (its run path, LD_LIBRARY_PATH, the system's).
    explicit NativeLibrary(std::string name);
    ~NativeLibrary();
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    /// The address of an entry; loads the library on first use. Logs and throws NativeLibraryError when the
    /// library or the entry is missing.
    void* Entry(const char* entryName);

    /// The typed address of an entry.
    template <class Function>
    Function EntryAs(const char* entryName) {
        return reinterpret_cast<Function>(Entry(entryName));
    }

private:
    void Load();

    std::string m_Name;
    void* m_Handle = nullptr;
};
