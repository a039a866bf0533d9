/*
 * Turns a numeric HTTP status into one fixed word through a lookup table, with the number itself
 * as the fallback.
 */
#include "framework/net/HttpStatusName.h"

#include <map>

namespace ZEL {

// The result is never empty: each table entry has text and the fallback yields at least one digit.
// HttpVisitor stores it as the model's error, which it leaves empty for a 200 answer, so an entry
// with an empty name would make a failed request look like a success.
std::string HttpStatusName(long status) {
    // Built on the first call and constant from then on; the language guarantees a single
    // initialisation even when several threads arrive together. The names have no spaces, so 404
    // gives NotFound. Keys must stay unique, since a map keeps one entry per key and silently
    // drops a second.
    static const std::map<long, std::string> names = {{100, "Continue"},
                                                      {101, "SwitchingProtocols"},
                                                      {200, "OK"},
                                                      {201, "Created"},
                                                      {202, "Accepted"},
                                                      {203, "NonAuthoritativeInformation"},
                                                      {204, "NoContent"},
                                                      {205, "ResetContent"},
                                                      {206, "PartialContent"},
                                                      {300, "MultipleChoices"},
                                                      {301, "MovedPermanently"},
                                                      {302, "Found"},
                                                      {303, "SeeOther"},
                                                      {304, "NotModified"},
                                                      {305, "UseProxy"},
                                                      {307, "TemporaryRedirect"},
                                                      {308, "PermanentRedirect"},
                                                      {400, "BadRequest"},
                                                      {401, "Unauthorized"},
                                                      {402, "PaymentRequired"},
                                                      {403, "Forbidden"},
                                                      {404, "NotFound"},
                                                      {405, "MethodNotAllowed"},
                                                      {406, "NotAcceptable"},
                                                      {407, "ProxyAuthenticationRequired"},
                                                      {408, "RequestTimeout"},
                                                      {409, "Conflict"},
                                                      {410, "Gone"},
                                                      {411, "LengthRequired"},
                                                      {412, "PreconditionFailed"},
                                                      {413, "RequestEntityTooLarge"},
                                                      {414, "RequestUriTooLong"},
                                                      {415, "UnsupportedMediaType"},
                                                      {416, "RequestedRangeNotSatisfiable"},
                                                      {417, "ExpectationFailed"},
                                                      {426, "UpgradeRequired"},
                                                      {500, "InternalServerError"},
                                                      {501, "NotImplemented"},
                                                      {502, "BadGateway"},
                                                      {503, "ServiceUnavailable"},
                                                      {504, "GatewayTimeout"},
                                                      {505, "HttpVersionNotSupported"}};
    // The lookup uses find because subscripting would insert missing codes and is not available on
    // a const map.
    auto it = names.find(status);
    // A code outside the table, such as 429, comes back as its own digits. The caller gets its own
    // string, not a reference into the table.
    return it == names.end() ? std::to_string(status) : it->second;
}

}  // namespace ZEL
