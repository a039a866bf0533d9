/*
 * Words the error line for an argument the binder refuses, setting the expected type beside the
 * kind of value received.
 */
#include "app/bindings/Binder.h"

#include "platform/core/Debug.h"

namespace Binding {

// Integers and floats are told apart: 2.5 given to an integer parameter is reported as "a number".
std::string KindText(const Variant& value) {
    switch (value.GetKind()) {
        case Variant::Kind::Null:
            return "nil";
        case Variant::Kind::Bool:
            return "a boolean";
        case Variant::Kind::Int:
            return "an integer";
        case Variant::Kind::Double:
            return "a number";
        case Variant::Kind::String:
            return "a string";
        case Variant::Kind::Array:
            return "a list";
        case Variant::Kind::Object:
            return "a " + value.AsObject().type;
    }
    return "a value";
}

// A list passed as a second, text argument ends the line with "argument 2 must be System.String,
// not a list".
void LogInvalidArgument(std::size_t position, std::string_view typeText, const Variant& value) {
    Engine::Debug::LogError(Script::CurrentOperation() + ": argument " + std::to_string(position) +
                            " must be " + std::string(typeText) + ", not " + KindText(value));
}

}  // namespace Binding
