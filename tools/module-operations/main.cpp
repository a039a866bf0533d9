// Writes the list of operations the module can reach, from the bindings themselves.
#include <fstream>
#include <iostream>

#include "app/bindings/ModuleOperations.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/shell/HotFixManager.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: module-operations OUTPUT.md\n";
        return 2;
    }
    Script::LuaDomain domain;
    // Registration has to come before rendering, which reads the bound operations back from this
    // domain's state.
    HotFixManager::RegisterBindings(domain);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ModuleOperations::Render(Script::BoundOperations(domain.State()));
    // Closing flushes what is still buffered, so the check below catches a late write error as
    // well as a failed open.
    out.close();
    if (!out) {
        std::cerr << "module-operations: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
