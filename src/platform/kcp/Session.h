#pragma once
// One end of a reliable, ordered message conversation carried in unreliable datagrams. The session
// numbers, acknowledges, resends and reassembles messages; the caller moves its datagrams (the output
// callback and `Input`) and its clock (`Update`). Every operation takes the session's own lock, so that
// one thread may feed input while another updates, sends and receives; the output callback runs under
// that lock and must not call back into the session.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "platform/kcp/Segment.h"

namespace Kcp {

/// A message is cut into at most this many fragments (the fragment counter counts down from 126).
constexpr int kMaxFragments = 127;

enum class InputResult {
    Accepted,
    TooShort,           // a segment header or its payload runs past the datagram's end
    WrongConversation,  // a segment of another conversation
    BadSegment,         // an unknown command or a fragment counter no message can have
};

class Session {
public:
    using Output = std::function<void(std::span<const uint8_t> datagram)>;

    /// Both ends must start their sequence numbers at the same value; the protocol starts at 0.
    Session(uint32_t conv, Output output, uint32_t firstSequence = 0);

    /// No-delay mode (a lower minimum resend time-out, gentler back-off), the flush interval in ms
    /// (10 to 5000), resend after `fastResend` later segments were acknowledged (0: never), and
    /// congestion control off when `noCongestion`.
    void SetNoDelay(bool noDelay, int intervalMs, int fastResend, bool noCongestion);
    /// Send and receive windows in segments; a value of 0 or less keeps the current one. The receive
    /// window is at least `kMaxFragments` + 1, so that a message of any length can be reassembled.
    void SetWindows(int send, int receive);
    /// Largest datagram, header included; false (and no change) when it leaves no room for data.
    bool SetMtu(int mtu);

    /// Advances the session's clock (milliseconds from any monotonic origin) and flushes acknowledgements,
    /// window probes, new segments and resends when the flush interval has passed.
    void Update(uint32_t nowMs);
    /// Takes one received datagram. A malformed datagram is refused whole and changes nothing.
    InputResult Input(std::span<const uint8_t> datagram);
    /// Queues one message; false when it is empty or needs more than `kMaxFragments` fragments.
    bool Send(std::span<const uint8_t> message);
    /// Size of the next complete message, or -1 when there is none.
    int PeekSize() const;
    /// Moves the next complete message into `into` and returns its size; -1 when there is none, -2 when
    /// `into` is too small (the message stays queued).
    int Receive(std::span<uint8_t> into);

    /// Segments queued or in flight and not yet acknowledged.
    int WaitingToSend() const;
    int Mss() const;
    uint32_t Conversation() const { return conv_; }

private:
    struct Segment {
        SegmentHeader header;
        std::vector<uint8_t> data;
        uint32_t resendAt = 0;
        uint32_t rto = 0;
        uint32_t fastAcks = 0;
        uint32_t transmits = 0;
    };

    void Flush();
    void EmitHeader(const SegmentHeader& header, std::span<const uint8_t> data);
    void FlushProbe();
    void MoveQueuedToFlight();
    void GrowCongestionWindow();
    uint16_t UnusedWindow() const;
    void UpdateRtt(int32_t sample);
    void DropAcknowledgedBelow(uint32_t una);
    void DropAcknowledged(uint32_t sn);
    void CountFastAcks(uint32_t maxAck);
    void RefreshUna();
    void StoreReceived(const SegmentHeader& header, std::span<const uint8_t> data);
    void MoveReadyToQueue();
    int PeekSizeLocked() const;

    mutable std::mutex mutex_;
    const uint32_t conv_;
    Output output_;
    std::vector<uint8_t> outBuffer_;

    uint32_t mtu_ = 1400;
    uint32_t mss_ = 1400 - kHeaderSize;
    uint32_t sndUna_;
    uint32_t sndNxt_;
    uint32_t rcvNxt_;
    uint32_t sndWnd_ = 32;
    uint32_t rcvWnd_ = 128;
    uint32_t rmtWnd_ = 128;
    uint32_t cwnd_ = 1;
    uint32_t incr_ = 0;
    uint32_t ssthresh_ = 2;

    int32_t srtt_ = 0;
    int32_t rttVar_ = 0;
    int32_t rto_ = 200;
    int32_t minRto_ = 100;

    uint32_t current_ = 0;
    uint32_t interval_ = 100;
    uint32_t nextFlush_ = 0;
    bool updated_ = false;

    uint32_t probe_ = 0;
    uint32_t probeAt_ = 0;
    uint32_t probeWait_ = 0;

    bool noDelay_ = false;
    uint32_t fastResend_ = 0;
    uint32_t fastLimit_ = 5;
    bool noCongestion_ = false;

    std::deque<Segment> sendQueue_;
    std::deque<Segment> sendBuffer_;                          // in flight, by sequence number
    std::deque<Segment> receiveBuffer_;                       // arrived out of order, by sequence number
    std::deque<Segment> receiveQueue_;                        // in order, waiting to be received
    std::vector<std::pair<uint32_t, uint32_t>> pendingAcks_;  // sn, ts
};

}  // namespace Kcp
