#pragma once
/// The module's data files: the data saver's writers and readers of "msg" + id files.
namespace Script {
class LuaDomain;
}

class DataSaverBindings {
public:
    /// Registers the saver's operations and the writers' and readers' typed writes, reads and positions.
    static void Register(Script::LuaDomain& domain);
};
