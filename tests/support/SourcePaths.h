#pragma once
/// Folders of the source and build trees, handed to every test through the environment by CTest.
#include <filesystem>

namespace TestSupport {

/// The repository's root folder.
std::filesystem::path SourceDir();
/// The build tree's root folder.
std::filesystem::path BinaryDir();
/// `content/` of the repository: the bundled sample game.
std::filesystem::path ContentDir();

}  // namespace TestSupport
