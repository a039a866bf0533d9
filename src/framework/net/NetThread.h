#pragma once
/// The one network thread of the process: it runs the I/O context on which every socket completion of the
/// links runs. It starts on first use and is stopped and joined when the process ends.
#include <asio/io_context.hpp>

class NetThread {
public:
    /// The I/O context the network thread runs; starts the thread on the first call.
    static asio::io_context& Context();
};
