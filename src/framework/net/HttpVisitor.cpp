/*
 * Keeps started requests in a list until each has an answer or passes its deadline. Update polls
 * the list, lets Collect turn a finished transfer into content or an error, removes the model and
 * then calls it back. The model carries the whole state of its request.
 */
#include "framework/net/HttpVisitor.h"

#include "app/hotfix/HotFixSlot.h"
#include "framework/net/HttpStatusName.h"
#include "platform/time/Time.h"

namespace ZEL {

namespace {
constexpr float DefaultTimeoutSeconds = 5.0f;
}

bool HttpVisitor::Visitor(std::shared_ptr<HttpModel> model) {
    model->m_State = 0;
    // The deadline is a point in time, not a duration: a start at 12.0 without one gives 17.0.
    if (model->m_Timeout <= 0) {
        model->m_Timeout = Engine::Time::realtimeSinceStartup() + DefaultTimeoutSeconds;
    }
    model->m_Request = Engine::WebRequest::Get(model->m_Url);
    m_Workers.push_back(std::move(model));
    return true;
}

void HttpVisitor::Collect(HttpModel& model) {
    const Engine::WebRequest& request = *model.m_Request;
    if (!request.error().empty()) {
        // A transfer that fails without an answer ends by its deadline, as the caller expects.
        return;
    }
    if (request.responseCode() != 200) {
        model.m_Error = HttpStatusName(request.responseCode());
    } else {
        model.m_Content = request.text();
        model.m_Error.clear();
    }
    model.m_Request.reset();
    model.m_State = 3;
}

void HttpVisitor::Update() {
    TM_HOTFIX_SLOT(ZEL::HttpVisitor, Update, this);
    const float now = Engine::Time::realtimeSinceStartup();
    // Walking backwards keeps the remaining indexes valid after an erase, and a request added by a
    // callback lands at the end, to be looked at in the next frame.
    for (size_t index = m_Workers.size(); index-- > 0;) {
        // This copy keeps the model alive once it is erased from the list.
        std::shared_ptr<HttpModel> model = m_Workers[index];
        if (model->m_State != 3 && model->m_Request && model->m_Request->isDone()) {
            Collect(*model);
        }
        if (model->m_State == 3 || !model->m_Error.empty()) {
            m_Workers.erase(m_Workers.begin() + static_cast<std::ptrdiff_t>(index));
            if (model->m_CallBack) {
                model->m_CallBack(*model);
            }
            continue;
        }
        // Checked after completion, so an answer that is ready in the same frame as the deadline
        // still counts.
        if (now > model->m_Timeout) {
            m_Workers.erase(m_Workers.begin() + static_cast<std::ptrdiff_t>(index));
            if (model->m_Request) {
                model->m_Request->Abort();
                model->m_Request.reset();
            }
            model->m_Error = "time out";
            if (model->m_CallBack) {
                model->m_CallBack(*model);
            }
        }
    }
}

}  // namespace ZEL
