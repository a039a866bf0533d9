#pragma once
/// The module's reach into the simulation's maths: the deterministic random generator and the fixed-point
/// geometry tests. Fixed-point points cross as lists of integer millimetres ({x, y, z} or {x, y}), ratios as
/// {numerator, denominator}.
namespace Script {
class LuaDomain;
}

class SimulationBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
