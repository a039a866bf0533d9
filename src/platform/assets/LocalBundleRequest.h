#pragma once
/// The local-file transport of bundle requests: "file://" URIs and plain paths are read from disk in the
/// frame after the request. Files inside an application package ("jar:file://") fail as network errors here;
/// web addresses go to the web transport (web/WebBundleRequest.h). Local reads are not kept in the bundle
/// cache.
#include "platform/assets/BundleRequest.h"

namespace Engine {

class LocalBundleRequest final : public BundleRequest {
public:
    using BundleRequest::BundleRequest;

protected:
    void Step() override;
};

}  // namespace Engine
