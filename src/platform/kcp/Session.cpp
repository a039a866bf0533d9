/*
 * Runs a sliding-window protocol: outgoing fragments go from sendQueue_ to sendBuffer_ and stay
 * there until acknowledged, while incoming ones go from receiveBuffer_ to receiveQueue_ once the
 * gap before them closes. Send and Input only change state; datagrams leave from Flush, which
 * Update runs on schedule, so nothing is sent, acknowledged or resent unless Update keeps being
 * called. Round trips are measured against the clock value stored by the last Update. The private
 * helpers rely on the calling public method to hold the mutex, which is not recursive.
 */
#include "platform/kcp/Session.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Kcp {
namespace {
// Bits of probe_: they collect between flushes, and FlushProbe sends and clears them.
constexpr uint32_t kAskWindow = 1;
constexpr uint32_t kTellWindow = 2;
constexpr uint32_t kFirstProbeWait = 7000;
constexpr uint32_t kMaxProbeWait = 120000;
constexpr int32_t kMaxRto = 60000;
constexpr uint32_t kMinSsthresh = 2;
constexpr uint32_t kMinReceiveWindow = kMaxFragments + 1;
// A clock jump larger than this restarts the flush schedule instead of catching up.
constexpr int32_t kClockJump = 10000;
}  // namespace

Session::Session(uint32_t conv, Output output, uint32_t firstSequence)
    : conv_(conv),
      output_(std::move(output)),
      sndUna_(firstSequence),
      sndNxt_(firstSequence),
      rcvNxt_(firstSequence) {
    incr_ = mss_;
}

void Session::SetNoDelay(bool noDelay, int intervalMs, int fastResend, bool noCongestion) {
    std::lock_guard lock(mutex_);
    noDelay_ = noDelay;
    // The new minimum applies from the next round-trip sample; rto_ itself is not recomputed here.
    minRto_ = noDelay ? 30 : 100;
    interval_ = static_cast<uint32_t>(std::clamp(intervalMs, 10, 5000));
    fastResend_ = static_cast<uint32_t>(std::max(fastResend, 0));
    noCongestion_ = noCongestion;
}

void Session::SetWindows(int send, int receive) {
    std::lock_guard lock(mutex_);
    if (send > 0) {
        sndWnd_ = static_cast<uint32_t>(std::min(send, 0xFFFF));
    }
    if (receive > 0) {
        // The upper cap keeps the value UnusedWindow reports within the header's 16-bit wnd field.
        rcvWnd_ = std::max(static_cast<uint32_t>(std::min(receive, 0xFFFF)), kMinReceiveWindow);
    }
}

bool Session::SetMtu(int mtu) {
    std::lock_guard lock(mutex_);
    // The upper limit also keeps mss_ * mss_ in GrowCongestionWindow within 32 bits.
    if (mtu <= static_cast<int>(kHeaderSize) || mtu > 65535) {
        return false;
    }
    mtu_ = static_cast<uint32_t>(mtu);
    mss_ = mtu_ - kHeaderSize;
    return true;
}

int Session::Mss() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(mss_);
}

int Session::WaitingToSend() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(sendQueue_.size() + sendBuffer_.size());
}

void Session::Update(uint32_t nowMs) {
    std::lock_guard lock(mutex_);
    current_ = nowMs;
    if (!updated_) {
        updated_ = true;
        // Makes the first call flush at once, whatever value the caller's clock starts from.
        nextFlush_ = current_;
    }
    int32_t late = Diff(current_, nextFlush_);
    if (late >= kClockJump || late < -kClockJump) {
        nextFlush_ = current_;
        late = 0;
    }
    if (late >= 0) {
        nextFlush_ += interval_;
        // With an interval of 100 and a flush due at 1000, a call at 1030 schedules 1100 and keeps
        // the rhythm. A call at 1250 would already be late for 1100, so it schedules 1350 and the
        // missed flushes are skipped instead of run in a burst.
        if (Diff(current_, nextFlush_) >= 0) {
            nextFlush_ = current_ + interval_;
        }
        Flush();
    }
}

bool Session::Send(std::span<const uint8_t> message) {
    if (message.empty()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    // Rounds up: with an mss_ of 1376, 3000 bytes give three fragments of 1376, 1376 and 248
    // bytes, whose frg values are 2, 1 and 0.
    const std::size_t count = (message.size() + mss_ - 1) / mss_;
    if (count > static_cast<std::size_t>(kMaxFragments)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = i * mss_;
        const std::size_t length = std::min<std::size_t>(mss_, message.size() - from);
        Segment segment;
        segment.header.frg = static_cast<uint8_t>(count - i - 1);
        segment.header.len = static_cast<uint32_t>(length);
        segment.data.assign(message.begin() + from, message.begin() + from + length);
        // The conversation, command and sequence number are filled in when MoveQueuedToFlight
        // takes the segment.
        sendQueue_.push_back(std::move(segment));
    }
    return true;
}

InputResult Session::Input(std::span<const uint8_t> datagram) {
    std::lock_guard lock(mutex_);
    // Check every segment before acting on any, so a bad datagram leaves the session as it was.
    if (datagram.empty()) {
        return InputResult::TooShort;
    }
    for (std::size_t at = 0; at < datagram.size();) {
        if (datagram.size() - at < kHeaderSize) {
            return InputResult::TooShort;
        }
        // Testing the command here tells BadSegment apart from TooShort and, with the size check
        // above, guarantees that DecodeHeader returns a value to dereference.
        if (datagram[at + 4] < static_cast<uint8_t>(Command::Push) ||
            datagram[at + 4] > static_cast<uint8_t>(Command::WindowTell)) {
            return InputResult::BadSegment;
        }
        const SegmentHeader header = *DecodeHeader(datagram.subspan(at));
        if (header.conv != conv_) {
            return InputResult::WrongConversation;
        }
        // Compares by subtraction because adding a huge len could wrap; the header size check
        // keeps the right side from going below zero.
        if (header.len > datagram.size() - at - kHeaderSize) {
            return InputResult::TooShort;
        }
        if (header.frg >= kMaxFragments || (header.cmd != Command::Push && header.len != 0)) {
            return InputResult::BadSegment;
        }
        at += kHeaderSize + header.len;
    }

    const uint32_t unaBefore = sndUna_;
    bool sawAck = false;
    uint32_t maxAck = 0;
    // The second pass needs no checks, since the first one has walked the same headers and
    // lengths.
    for (std::size_t at = 0; at < datagram.size();) {
        const SegmentHeader header = *DecodeHeader(datagram.subspan(at));
        const auto payload = datagram.subspan(at + kHeaderSize, header.len);
        at += kHeaderSize + header.len;

        rmtWnd_ = header.wnd;
        // Every segment, not just an Ack, carries the peer's cumulative acknowledgement.
        DropAcknowledgedBelow(header.una);
        switch (header.cmd) {
            case Command::Ack:
                // An echoed time stamp ahead of our clock gives no usable sample, but the
                // acknowledgement itself still counts.
                if (Diff(current_, header.ts) >= 0) {
                    UpdateRtt(Diff(current_, header.ts));
                }
                DropAcknowledged(header.sn);
                if (!sawAck || Diff(header.sn, maxAck) > 0) {
                    maxAck = header.sn;
                }
                sawAck = true;
                break;
            case Command::Push:
                // A number below rcvNxt_ is acknowledged again, because the peer resends until it
                // hears of it. One beyond the window is dropped without acknowledgement, so the
                // peer will offer it later.
                if (Diff(header.sn, rcvNxt_ + rcvWnd_) < 0) {
                    pendingAcks_.emplace_back(header.sn, header.ts);
                    StoreReceived(header, payload);
                }
                break;
            case Command::WindowAsk:
                probe_ |= kTellWindow;
                break;
            case Command::WindowTell:
                break;  // the window it carries was taken above
        }
    }
    // Runs once, after all acknowledgements in the datagram have been applied, so segments they
    // confirmed are not counted as skipped.
    if (sawAck) {
        CountFastAcks(maxAck);
    }
    // Growth needs the oldest unacknowledged number to advance, and happens at most once per
    // datagram however many segments it acknowledges.
    if (!noCongestion_ && Diff(sndUna_, unaBefore) > 0) {
        GrowCongestionWindow();
    }
    return InputResult::Accepted;
}

int Session::PeekSize() const {
    std::lock_guard lock(mutex_);
    return PeekSizeLocked();
}

int Session::PeekSizeLocked() const {
    if (receiveQueue_.empty()) {
        return -1;
    }
    // The front of the queue is the first fragment of a message, so its frg plus one is the
    // fragment count.
    const std::size_t fragments = receiveQueue_.front().header.frg + 1u;
    if (receiveQueue_.size() < fragments) {
        return -1;
    }
    std::size_t size = 0;
    for (std::size_t i = 0; i < fragments; ++i) {
        size += receiveQueue_[i].data.size();
    }
    return static_cast<int>(size);
}

int Session::Receive(std::span<uint8_t> into) {
    std::lock_guard lock(mutex_);
    const int size = PeekSizeLocked();
    if (size < 0) {
        return -1;
    }
    if (into.size() < static_cast<std::size_t>(size)) {
        return -2;
    }
    // Noted before the fragments are removed, to detect below that the window went from closed to
    // open.
    const bool wasFull = receiveQueue_.size() >= rcvWnd_;
    // A message is its first fragment and as many more as that one announces, whatever the later ones
    // claim: peek and receive must agree on where it ends.
    std::size_t at = 0;
    for (std::size_t fragments = receiveQueue_.front().header.frg + 1u; fragments > 0; --fragments) {
        const Segment& segment = receiveQueue_.front();
        if (!segment.data.empty()) {
            std::memcpy(into.data() + at, segment.data.data(), segment.data.size());
        }
        at += segment.data.size();
        receiveQueue_.pop_front();
    }
    // The freed room may admit segments that were next in sequence but had to wait because the
    // queue was full.
    MoveReadyToQueue();
    if (wasFull && receiveQueue_.size() < rcvWnd_) {
        probe_ |= kTellWindow;  // the peer saw a closed window and waits to hear it open
    }
    return size;
}

void Session::StoreReceived(const SegmentHeader& header, std::span<const uint8_t> data) {
    if (Diff(header.sn, rcvNxt_) < 0) {
        return;  // already delivered; its acknowledgement was lost
    }
    // Searches from the back, where a new segment usually belongs. With 5, 6 and 9 buffered, 7
    // steps over 9, stops at 6 and is inserted between them.
    auto it = receiveBuffer_.end();
    while (it != receiveBuffer_.begin() && Diff(std::prev(it)->header.sn, header.sn) >= 0) {
        if (std::prev(it)->header.sn == header.sn) {
            return;  // a duplicate
        }
        --it;
    }
    Segment segment;
    segment.header = header;
    segment.data.assign(data.begin(), data.end());
    receiveBuffer_.insert(it, std::move(segment));
    MoveReadyToQueue();
}

// Advancing rcvNxt_ here is what acknowledges segments cumulatively, as it is sent as una. A full
// queue stops the move even without a gap, so rcvNxt_ then stays put.
void Session::MoveReadyToQueue() {
    while (!receiveBuffer_.empty() && receiveBuffer_.front().header.sn == rcvNxt_ &&
           receiveQueue_.size() < rcvWnd_) {
        receiveQueue_.push_back(std::move(receiveBuffer_.front()));
        receiveBuffer_.pop_front();
        ++rcvNxt_;
    }
}

void Session::UpdateRtt(int32_t sample) {
    // The time stamp is the peer's echo of ours; a sample beyond the largest time-out is no round trip.
    const int32_t rtt = std::min(sample, kMaxRto);
    // Zero means that there is no estimate yet; the lower bound of 1 below keeps a later estimate
    // from looking unset.
    if (srtt_ == 0) {
        srtt_ = rtt;
        rttVar_ = rtt / 2;
    } else {
        const int32_t delta = std::abs(rtt - srtt_);
        // With srtt_ 100, rttVar_ 50 and a sample of 180, delta is 80, rttVar_ becomes 57 and
        // srtt_ 110. At an interval of 100 the time-out is then 110 + 228 = 338.
        rttVar_ = (3 * rttVar_ + delta) / 4;
        srtt_ = std::max((7 * srtt_ + rtt) / 8, 1);
    }
    const int32_t rto = srtt_ + std::max(static_cast<int32_t>(interval_), 4 * rttVar_);
    rto_ = std::clamp(rto, minRto_, kMaxRto);
}

void Session::RefreshUna() {
    // With nothing in flight, every number handed out so far has been acknowledged.
    sndUna_ = sendBuffer_.empty() ? sndNxt_ : sendBuffer_.front().header.sn;
}

void Session::DropAcknowledgedBelow(uint32_t una) {
    // The bound is exclusive: una is the number the peer expects next, so that segment stays.
    while (!sendBuffer_.empty() && Diff(una, sendBuffer_.front().header.sn) > 0) {
        sendBuffer_.pop_front();
    }
    RefreshUna();
}

void Session::DropAcknowledged(uint32_t sn) {
    // Ignores numbers that are already acknowledged or were never sent.
    if (Diff(sn, sndUna_) < 0 || Diff(sn, sndNxt_) >= 0) {
        return;
    }
    for (auto it = sendBuffer_.begin(); it != sendBuffer_.end(); ++it) {
        if (it->header.sn == sn) {
            sendBuffer_.erase(it);
            break;
        }
        // The buffer is sorted, so passing sn means that the segment was removed earlier.
        if (Diff(sn, it->header.sn) < 0) {
            break;
        }
    }
    RefreshUna();
}

void Session::CountFastAcks(uint32_t maxAck) {
    if (Diff(maxAck, sndUna_) < 0 || Diff(maxAck, sndNxt_) >= 0) {
        return;
    }
    for (Segment& segment : sendBuffer_) {
        if (Diff(maxAck, segment.header.sn) <= 0) {
            break;
        }
        ++segment.fastAcks;  // a later segment got through, this one did not
    }
}

void Session::GrowCongestionWindow() {
    if (cwnd_ >= rmtWnd_) {
        return;
    }
    // Below the threshold each call adds a whole segment to the window.
    if (cwnd_ < ssthresh_) {
        ++cwnd_;
        incr_ += mss_;
    } else {
        incr_ = std::max(incr_, mss_);
        // Above the threshold the window grows by bytes collected in incr_. With an mss_ of 1376
        // and incr_ at 5504 (four segments), one call adds 344 + 86 bytes, so several calls pass
        // before cwnd_ moves.
        incr_ += (mss_ * mss_) / incr_ + mss_ / 16;
        if ((cwnd_ + 1) * mss_ <= incr_) {
            cwnd_ = (incr_ + mss_ - 1) / mss_;
        }
    }
    if (cwnd_ > rmtWnd_) {
        cwnd_ = rmtWnd_;
        // Keeps the byte count in step with the capped window, so growth does not pile up beyond
        // what the peer accepts.
        incr_ = rmtWnd_ * mss_;
    }
}

uint16_t Session::UnusedWindow() const {
    // Only segments in receiveQueue_ take up window; those waiting behind a gap in receiveBuffer_
    // are not subtracted.
    return receiveQueue_.size() < rcvWnd_ ? static_cast<uint16_t>(rcvWnd_ - receiveQueue_.size()) : 0;
}

void Session::EmitHeader(const SegmentHeader& header, std::span<const uint8_t> data) {
    // Segments share a datagram until the next one would push it past mtu_; the full one is handed
    // out first. Whatever remains at the end is sent by Flush.
    if (outBuffer_.size() + kHeaderSize + data.size() > mtu_) {
        output_(outBuffer_);
        outBuffer_.clear();
    }
    EncodeHeader(header, outBuffer_);
    outBuffer_.insert(outBuffer_.end(), data.begin(), data.end());
}

void Session::FlushProbe() {
    if (rmtWnd_ == 0) {
        // The peer's window is closed: ask for it now and then, waiting longer each time.
        if (probeWait_ == 0) {
            probeWait_ = kFirstProbeWait;
            probeAt_ = current_ + probeWait_;
        } else if (Diff(current_, probeAt_) >= 0) {
            probeWait_ = std::min(std::max(probeWait_, kFirstProbeWait) * 3 / 2, kMaxProbeWait);
            probeAt_ = current_ + probeWait_;
            probe_ |= kAskWindow;
        }
    } else {
        probeWait_ = 0;
        probeAt_ = 0;
    }
    SegmentHeader header{conv_, Command::WindowAsk, 0, UnusedWindow(), 0, 0, rcvNxt_, 0};
    if ((probe_ & kAskWindow) != 0) {
        EmitHeader(header, {});
    }
    if ((probe_ & kTellWindow) != 0) {
        header.cmd = Command::WindowTell;
        EmitHeader(header, {});
    }
    probe_ = 0;
}

void Session::MoveQueuedToFlight() {
    // A peer window of 0 makes this 0, so no new segment leaves until the peer reports room.
    uint32_t window = std::min(sndWnd_, rmtWnd_);
    if (!noCongestion_) {
        window = std::min(window, cwnd_);
    }
    // The window counts from the oldest unacknowledged number: with sndUna_ at 10 and a window of
    // 4, numbers 10 to 13 may be in flight, and one lost segment 10 holds back 14.
    while (!sendQueue_.empty() && Diff(sndNxt_, sndUna_ + window) < 0) {
        Segment segment = std::move(sendQueue_.front());
        sendQueue_.pop_front();
        segment.header.conv = conv_;
        segment.header.cmd = Command::Push;
        // Numbering happens on entry to the buffer, which keeps sendBuffer_ sorted as the
        // acknowledgement methods require.
        segment.header.sn = sndNxt_++;
        segment.rto = static_cast<uint32_t>(rto_);
        sendBuffer_.push_back(std::move(segment));
    }
}

void Session::Flush() {
    outBuffer_.clear();
    // Nothing in a flush changes receiveQueue_, so one value serves all its segments.
    const uint16_t window = UnusedWindow();

    SegmentHeader ack{conv_, Command::Ack, 0, window, 0, 0, rcvNxt_, 0};
    for (const auto& [sn, ts] : pendingAcks_) {
        ack.sn = sn;
        ack.ts = ts;
        EmitHeader(ack, {});
    }
    pendingAcks_.clear();

    FlushProbe();
    MoveQueuedToFlight();

    // Without fast resend the threshold is set out of practical reach, which spares the loop a
    // separate test.
    const uint32_t fastAfter = fastResend_ > 0 ? fastResend_ : UINT32_MAX;
    // Normal mode gives a first transmission an extra eighth of the time-out: 200 ms becomes 225.
    const uint32_t firstWait = noDelay_ ? 0 : static_cast<uint32_t>(rto_) >> 3;
    bool fastResent = false;
    bool timedOut = false;
    for (Segment& segment : sendBuffer_) {
        bool send = false;
        if (segment.transmits == 0) {
            send = true;
            segment.rto = static_cast<uint32_t>(rto_);
            segment.resendAt = current_ + segment.rto + firstWait;
        } else if (Diff(current_, segment.resendAt) >= 0) {
            send = true;
            // No-delay mode grows the time-out by half, as in 200, 300, 450; normal mode at least
            // doubles it, as in 200, 400, 800.
            const uint32_t step =
                noDelay_ ? segment.rto / 2 : std::max(segment.rto, static_cast<uint32_t>(rto_));
            segment.rto = std::min<uint32_t>(segment.rto + step, kMaxRto);
            segment.resendAt = current_ + segment.rto;
            // Once a segment has been transmitted more than fastLimit_ times, only its time-out
            // resends it; a limit of 0 lifts that restriction.
            timedOut = true;
        } else if (segment.fastAcks >= fastAfter && (segment.transmits <= fastLimit_ || fastLimit_ == 0)) {
            send = true;
            segment.fastAcks = 0;
            segment.resendAt = current_ + segment.rto;
            fastResent = true;
        }
        if (send) {
            ++segment.transmits;
            // Refreshed on every transmission, so the echoed time stamp measures the latest
            // attempt and the peer gets our current window and acknowledgement.
            segment.header.ts = current_;
            segment.header.wnd = window;
            segment.header.una = rcvNxt_;
            EmitHeader(segment.header, segment.data);
        }
    }
    if (!outBuffer_.empty()) {
        output_(outBuffer_);
        outBuffer_.clear();
    }

    if (fastResent) {
        // A fast resend shows that later segments still arrive, so the window shrinks only partly:
        // 20 in flight and a fastAfter of 2 give a threshold of 10 and a window of 12.
        ssthresh_ = std::max((sndNxt_ - sndUna_) / 2, kMinSsthresh);
        cwnd_ = ssthresh_ + fastAfter;
        incr_ = cwnd_ * mss_;
    }
    // Comes after the fast-resend case so that a time-out in the same flush wins and the window
    // restarts from one segment.
    if (timedOut) {
        ssthresh_ = std::max(std::min(sndWnd_, cwnd_) / 2, kMinSsthresh);
        cwnd_ = 1;
        incr_ = mss_;
    }
}

}  // namespace Kcp
