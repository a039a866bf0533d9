/*
 * Parses the arguments and runs the packer, reporting faults on stderr: exit code 2 with the usage
 * text for bad arguments, 1 when packing or writing fails, 0 when the output was written.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "PackOptions.h"
#include "Packer.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = BundlePack::ParsePackOptions(arguments, error);
    if (!options) {
        std::fprintf(
            stderr,
            "bundle-pack: %s\nusage: bundle-pack --name NAME --output FILE KIND:ENTRY=PATH...\n"
            "       bundle-pack --manifest --name NAME --output FILE --root DIR BUNDLE[:DEP,...]...\n",
            error.c_str());
        return 2;
    }
    if (!BundlePack::Pack(*options, error)) {
        std::fprintf(stderr, "bundle-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
