// Byte sequences the rich-text mark-up and the atlas index give meaning to.
#include <string>
#include <vector>

// Hands out the fragments from one function-local vector, built on the first call and returned by
// reference, so later calls give the same object. The NUL entry uses the count constructor because
// a literal "\0" would convert to an empty string.
const std::vector<std::string>& FuzzTokens() {
    static const std::vector<std::string> tokens{
        "[",
        "]",
        "#",
        "-",
        "[-1#",
        "[-12#Shop]",
        "[-2147483647#a]",
        "[-2147483648#a]",
        "[-99999999999#x]",
        "[#",
        "[-#",
        "[0#",
        "[7#",
        "[-007#",
        "[ab]",
        "[smile]",
        "[x1]",
        "<color=Blue>",
        "</color>",
        "<b>",
        "\n",
        " ",
        "\t",
        "\r\n",
        "\xE2\x80\x8B",
        "\xEF\xBF\xBD",
        "\xC3",
        "\xE4\xB8\xAD",
        "\xF0\x9F\x98\x80",
        "\x80",
        "0.5",
        "0.125",
        "nan",
        "inf",
        "1e9",
        "-0",
        std::string(1, '\0'),
    };
    return tokens;
}
