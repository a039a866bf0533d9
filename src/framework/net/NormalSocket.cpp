/*
 * Runs a framed message stream over one TCP socket. The receive loop reads a header, learns the
 * total length, reads the body, hands the buffer over and begins again with a new one. Writes from
 * other threads are posted to the socket's executor, where a queue sends them one by one. Both
 * paths check the shared closed flag and end once it is set. Pending operations hold a shared
 * pointer to the socket, so it must be owned by one before reading, writing or closing.
 */
#include "framework/net/NormalSocket.h"

#include <asio/dispatch.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "framework/net/BufferData.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

// If the remote end can't be read, the address stays empty and the port 0 instead of the
// constructor throwing.
NormalSocket::NormalSocket(asio::ip::tcp::socket socket) : _socket(std::move(socket)) {
    asio::error_code error;
    const asio::ip::tcp::endpoint remote = _socket.remote_endpoint(error);
    if (!error) {
        _remoteAddress = remote.address().to_string();
        _remotePort = remote.port();
    }
}

void NormalSocket::OnClose(int32_t /*error*/) {}

void NormalSocket::AsyncHandshake() {
    asio::dispatch(_socket.get_executor(),
                   [self = shared_from_this()] { self->StartAsyncReadHeader(BufferData::CreateClass()); });
}

void NormalSocket::StartAsyncReadHeader(BufferData* buffer) {
    buffer->Reset();
    AsyncReadHeader(buffer);
}

void NormalSocket::AsyncReadHeader(BufferData* buffer) {
    ReadUpTo(buffer, WfPacket::HeaderLength, &NormalSocket::OnHeaderRead);
}

// One read may bring fewer bytes than asked for, so the completions call again until the part is
// full. With end 8 and offset 3 it asks for 5, which leaves the following bytes in the socket.
void NormalSocket::ReadUpTo(BufferData* buffer, int32_t end, ReadCompletion completion) {
    if (!IsOpen()) {
        Engine::Debug::LogError(m_SocketName + " 网络已断开");
        buffer->DestroyClass();
        return;
    }
    const auto room = static_cast<size_t>(end - buffer->offset);
    _socket.async_read_some(
        asio::buffer(buffer->buffer.Data() + buffer->offset, room),
        [self = shared_from_this(), buffer, completion](const asio::error_code& error, size_t bytes) {
            ((*self).*completion)(buffer, error, bytes);
        });
}

void NormalSocket::OnHeaderRead(BufferData* buffer, const asio::error_code& error, size_t bytes) {
    // Closing elsewhere also ends a pending read; only the buffer is left to release, as the close
    // has been logged already.
    if (!IsOpen()) {
        buffer->DestroyClass();
        return;
    }
    if (error) {
        buffer->DestroyClass();
        // An end of stream while waiting for a header counts as an ordinary close by the peer,
        // without an error log.
        if (error == asio::error::eof) {
            CloseSocket(0, true);
        } else {
            FailWith(error);
        }
        return;
    }
    buffer->offset = static_cast<int16_t>(buffer->offset + static_cast<int16_t>(bytes));
    if (buffer->offset < WfPacket::HeaderLength) {
        AsyncReadHeader(buffer);
        return;
    }
    int32_t type = 0;
    int16_t length = 0;
    WfPacket::ParseHeader(std::span<const uint8_t>(buffer->buffer.Data(), WfPacket::HeaderLength), type,
                          length);
    buffer->length = length;
    buffer->type = type;
    // The length includes the header, so it must lie between HeaderLength and Capacity. After a
    // bad length the start of the next message is unknown, so the connection is closed.
    if (length > BufferData::Capacity || length < WfPacket::HeaderLength) {
        Engine::Debug::LogError(length > BufferData::Capacity
                                    ? m_SocketName + " 字节太长，无法存储"
                                    : m_SocketName + " 消息长度不合法: " + std::to_string(length));
        buffer->DestroyClass();
        CloseSocket(0, true);
        return;
    }
    if (length == WfPacket::HeaderLength) {
        OnReadHandler(buffer);
        // The handler now owns the old buffer, so the loop needs another.
        StartAsyncReadHeader(BufferData::CreateClass());
        return;
    }
    AsyncReadBody(buffer);
}

// The end is the total length: for a 20-byte message with its 8 header bytes read, 12 remain.
void NormalSocket::AsyncReadBody(BufferData* buffer) {
    ReadUpTo(buffer, buffer->length, &NormalSocket::OnBodyRead);
}

void NormalSocket::OnBodyRead(BufferData* buffer, const asio::error_code& error, size_t bytes) {
    if (!IsOpen()) {
        buffer->DestroyClass();
        return;
    }
    if (error) {
        buffer->DestroyClass();
        if (error == asio::error::eof) {
            Engine::Debug::LogError(m_SocketName + " 收到字节长度0");
            CloseSocket(0, true);
        } else {
            FailWith(error);
        }
        return;
    }
    buffer->offset = static_cast<int16_t>(buffer->offset + static_cast<int16_t>(bytes));
    if (buffer->offset < buffer->length) {
        AsyncReadBody(buffer);
        return;
    }
    OnReadHandler(buffer);
    StartAsyncReadHeader(BufferData::CreateClass());
}

void NormalSocket::FailWith(const asio::error_code& error) {
    if (!IsOpen()) {
        return;
    }
    Engine::Debug::LogError(m_SocketName + " " + error.message());
    CloseSocket(0, true);
}

void NormalSocket::AsyncWrite(Array<uint8_t> data, int32_t length, std::function<void()> written) {
    if (!IsOpen()) {
        Engine::Debug::LogError(m_SocketName + " 网络已断开");
        written();
        return;
    }
    asio::post(_socket.get_executor(),
               [self = shared_from_this(),
                write = PendingWrite{std::move(data), length, std::move(written)}]() mutable {
                   // Checked again because the socket may have closed between the post and this
                   // step.
                   if (!self->IsOpen()) {
                       write.written();
                       return;
                   }
                   self->m_Writes.push_back(std::move(write));
                   // A size of 1 means nothing was in flight. With more, the completion of the
                   // front write starts the next.
                   if (self->m_Writes.size() == 1) {
                       self->StartNextWrite();
                   }
               });
}

void NormalSocket::StartNextWrite() {
    // The entry stays in the queue while it is written, because asio reads from its memory until
    // completion. Adding to the end of a deque does not move it.
    const PendingWrite& front = m_Writes.front();
    asio::async_write(_socket, asio::buffer(front.data.Data(), static_cast<size_t>(front.length)),
                      [self = shared_from_this()](const asio::error_code& error, size_t /*bytes*/) {
                          PendingWrite done = std::move(self->m_Writes.front());
                          self->m_Writes.pop_front();
                          // Runs on success and failure alike, so whatever the caller tied to the
                          // data is settled either way.
                          done.written();
                          if (error) {
                              self->FailWith(error);
                          }
                          if (!self->IsOpen()) {
                              self->FinishAllWrites();
                          } else if (!self->m_Writes.empty()) {
                              self->StartNextWrite();
                          }
                      });
}

// Gives the writes that were never started their callback too.
void NormalSocket::FinishAllWrites() {
    while (!m_Writes.empty()) {
        PendingWrite done = std::move(m_Writes.front());
        m_Writes.pop_front();
        done.written();
    }
}

void NormalSocket::CloseSocket(int32_t error, bool sendEvent) {
    const std::string remote = _remoteAddress + ":" + std::to_string(_remotePort);
    Engine::Debug::Log(error == 0
                           ? m_SocketName + " >>>关闭了一个连接：" + remote
                           : m_SocketName + " >>>因为" + std::to_string(error) + "关闭了一个连接：" + remote);
    // The exchange lets exactly one caller through, even with several threads closing. IsOpen
    // turns false at once, while the socket itself is closed on its executor.
    if (_closed.exchange(true)) {
        return;
    }
    asio::dispatch(_socket.get_executor(), [self = shared_from_this(), error, sendEvent] {
        asio::error_code ignored;
        if (self->_socket.is_open()) {
            self->_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            self->_socket.close(ignored);
        }
        if (sendEvent) {
            self->OnClose(error);
        }
    });
}
