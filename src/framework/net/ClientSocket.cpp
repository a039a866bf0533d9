/*
 * Passes socket events on to the callbacks, and with them the buffer or packet concerned.
 */
#include "framework/net/ClientSocket.h"

#include "framework/net/BufferData.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

void ClientSocket::OnReadHandler(BufferData* data) {
    if (!IsOpen() || !m_OnPacketCall) {
        Engine::Debug::LogError("OnReadHandler error");
        // No callback takes the buffer over here, so it goes back to its pool.
        data->DestroyClass();
        return;
    }
    m_OnPacketCall(data->type, data);
}

void ClientSocket::OnClose(int32_t /*error*/) {
    if (m_OnNetCloseCall) {
        m_OnNetCloseCall();
    }
}

void ClientSocket::SendRequest(WfPacket* pak) {
    if (!pak->SetHeadLength()) {
        m_OnSentCall(pak);
        return;
    }
    // Copying the callback lets the completion run without touching this socket.
    AsyncWrite(pak->GetReadBytes(), pak->GetOffset(), [sent = m_OnSentCall, pak] { sent(pak); });
}
