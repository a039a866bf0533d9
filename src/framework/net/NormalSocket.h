#pragma once
/// An asynchronous stream socket that carries framed messages: it reads each message as its 8-byte header
/// and then its body into a pooled BufferData, keeps one write in flight with the rest queued behind it, and
/// closes with a logged reason. Completions run on the thread that runs the socket's I/O context; writes
/// and closes may be asked for from any thread.
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/pool/Array.h"

class BufferData;

class NormalSocket : public std::enable_shared_from_this<NormalSocket> {
public:
    /// Takes over a connected socket and notes its remote end.
    explicit NormalSocket(asio::ip::tcp::socket socket);
    virtual ~NormalSocket() = default;
    NormalSocket(const NormalSocket&) = delete;
    NormalSocket& operator=(const NormalSocket&) = delete;

    virtual void Start() = 0;
    /// Whether the socket is open.
    virtual bool Update() { return IsOpen(); }
    /// One complete message; the handler owns `data` from then on.
    virtual void OnReadHandler(BufferData* data) = 0;
    /// The socket was closed with its event asked for.
    virtual void OnClose(int32_t error);

    void SetName(std::string name) { m_SocketName = std::move(name); }
    const std::string& GetName() const { return m_SocketName; }
    bool IsOpen() const { return !_closed.load(); }

    /// Starts the receive loop with a fresh buffer from its pool.
    void AsyncHandshake();
    /// Writes the first `length` bytes of `data` after every write asked for before it; `written` runs on
    /// completion, failure, or at once when the socket is already closed. `data` is held until then.
    void AsyncWrite(Array<uint8_t> data, int32_t length, std::function<void()> written);
    /// Logs the close, marks the socket closed and shuts it down; with `sendEvent` calls OnClose. Only the
    /// first close acts; later ones only log.
    void CloseSocket(int32_t error, bool sendEvent);

    const std::string& GetRemoteIpAddress() const { return _remoteAddress; }
    uint16_t GetRemotePort() const { return _remotePort; }

protected:
    std::string m_SocketName = "NoneName";

private:
    struct PendingWrite {
        Array<uint8_t> data;
        int32_t length;
        std::function<void()> written;
    };

    void StartAsyncReadHeader(BufferData* buffer);
    void AsyncReadHeader(BufferData* buffer);
    void AsyncReadBody(BufferData* buffer);
    using ReadCompletion = void (NormalSocket::*)(BufferData*, const asio::error_code&, size_t);
    /// Reads what arrives, up to the buffer's byte `end`, and hands it to `completion`.
    void ReadUpTo(BufferData* buffer, int32_t end, ReadCompletion completion);
    void OnHeaderRead(BufferData* buffer, const asio::error_code& error, size_t bytes);
    void OnBodyRead(BufferData* buffer, const asio::error_code& error, size_t bytes);
    /// Logs a failed read or write and closes the socket with its event, unless it is closed already.
    void FailWith(const asio::error_code& error);
    void StartNextWrite();
    void FinishAllWrites();

    asio::ip::tcp::socket _socket;
    std::atomic<bool> _closed{false};
    std::string _remoteAddress;
    uint16_t _remotePort = 0;
    /// I/O thread only: the write in flight at the front, the queued ones behind it.
    std::deque<PendingWrite> m_Writes;
};
