/*
 * Edits the caller's string in place and keeps nothing between calls.
 */
#include "app/util/MyExtensionMethods.h"

void MyExtensionMethods::Clear(std::string& sb) {
    sb.clear();
}

void MyExtensionMethods::AppendLineEx(std::string& sb, std::string_view str) {
    sb.append(str);
    sb.append("\r\n");
}
