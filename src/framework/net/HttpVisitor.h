#pragma once
/// GET requests with a deadline, for the hot-update module: each calls back once on the main thread with
/// the body as text, or with an error ("time out", or the name of a status other than 200).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/web/WebRequest.h"

namespace ZEL {

class HttpVisitor : public Engine::Component {
public:
    struct HttpModel {
        std::string m_Url;
        float m_Timeout = 0;  ///< absolute real time in seconds; 0 or less: 5 s from the start
        std::function<void(HttpModel&)> m_CallBack;
        int32_t m_State = 0;  ///< 0 requesting, 3 done
        std::shared_ptr<Engine::WebRequest> m_Request;
        std::string m_Content;
        std::string m_Error;
    };

    /// Starts the GET; always true.
    bool Visitor(std::shared_ptr<HttpModel> model);
    /// The worker step: calls back finished and overdue requests, newest first.
    void Update() override;

    std::vector<std::shared_ptr<HttpModel>> m_Workers;

private:
    static void Collect(HttpModel& model);
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::HttpVisitor, "ZEL.HttpVisitor");
