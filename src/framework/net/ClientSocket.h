#pragma once
/// The socket of the client links: hands every complete message to a packet callback, every close to a
/// close callback, and reports each packet whose write is over to a sent callback.
#include <cstdint>
#include <functional>

#include "framework/net/NormalSocket.h"

class WfPacket;

class ClientSocket : public NormalSocket {
public:
    using NormalSocket::NormalSocket;

    /// Runs on the I/O thread with the message id and the buffer, which it then owns.
    void SetPacketCall(std::function<void(int32_t, BufferData*)> call) { m_OnPacketCall = std::move(call); }
    void SetCloseCall(std::function<void()> call) { m_OnNetCloseCall = std::move(call); }
    /// Runs with each packet given to SendRequest once its write is over, sent or not, on any thread.
    void SetSentCall(std::function<void(WfPacket*)> call) { m_OnSentCall = std::move(call); }

    void Start() override { AsyncHandshake(); }
    void OnReadHandler(BufferData* data) override;
    void OnClose(int32_t error) override;

    /// Fills in the packet's length and writes exactly its message; a packet that cannot be sent is
    /// reported as sent at once.
    virtual void SendRequest(WfPacket* pak);

private:
    std::function<void(int32_t, BufferData*)> m_OnPacketCall;
    std::function<void()> m_OnNetCloseCall;
    std::function<void(WfPacket*)> m_OnSentCall;
};
