#include "framework/net/NetThread.h"

#include <asio/executor_work_guard.hpp>
#include <thread>

namespace {

/// The context is never destroyed: link objects held in static fields may close their sockets on it
/// after this runner has stopped the thread at exit.
struct Runner {
    asio::io_context* context = new asio::io_context();
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(*context);
    std::thread thread{[this] { context->run(); }};

    ~Runner() {
        work.reset();
        context->stop();
        thread.join();
    }
};

}  // namespace

asio::io_context& NetThread::Context() {
    static Runner runner;
    return *runner.context;
}
