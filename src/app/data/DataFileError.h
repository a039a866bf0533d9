#pragma once
/// Failure to open, read or write a data file; it reaches the caller of the data file operation.
#include <stdexcept>
#include <string>

namespace GameDll {

class DataFileError : public std::runtime_error {
public:
    explicit DataFileError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace GameDll
