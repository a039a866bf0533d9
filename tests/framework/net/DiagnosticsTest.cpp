// The diagnostics beside the links: the ping label's cycle, the location lookup against a loopback web
// service, and the single-datagram sender.
#include <gtest/gtest.h>

#include <asio/ip/udp.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "framework/net/IPScanner.h"
#include "framework/net/NetworkPing.h"
#include "framework/net/UdpSender.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace {
using Engine::NetworkReachability;

// Drives a NetworkPing component frame by frame. The responder stands in for the network: it notes
// each address asked and returns whatever the test has put in answer at that moment.
class NetworkPingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        Engine::Ping::SetResponder([this](const std::string& ip) {
            asked.push_back(ip);
            return answer;
        });
        Engine::GameObject* object = Engine::GameObject::Create("ping");
        label = object->AddComponent<Engine::Text>();
        ping = object->AddComponent<ZEL::NetworkPing>();
        ping->labelBattery = label;
        ping->ip = "10.0.0.8";
    }
    void TearDown() override {
        // The runtime stops before the responder goes, and the responder must go because it
        // captures this fixture. Reachability is global too, so the offline tests would otherwise
        // leak their setting into later ones.
        runtime.Shutdown();
        Engine::Ping::SetResponder(nullptr);
        Engine::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Engine::Application::Reset();
    }

    // Each frame advances the clock by 1/60 s, so frame counts stand for time: 30 frames are half
    // a second and 65 are about 1.08 s.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    Engine::Text* label = nullptr;
    ZEL::NetworkPing* ping = nullptr;
    int32_t answer = 80;
    std::vector<std::string> asked;
};

TEST_F(NetworkPingTest, FinishedPingShowsItsTimeAndTheNextStartsASecondLater) {
    ping->StartPing();
    runtime.RunFrames(30);
    EXPECT_EQ(label->text(), "");
    // Half a second after StartPing nothing has been asked yet. The wait of one second comes
    // before the ping, not after it.
    EXPECT_TRUE(asked.empty());
    // 30 + 35 frames make 65, about 1.08 s, which is just past the one-second wait and leaves a
    // few frames for the ping to finish and be shown.
    runtime.RunFrames(35);
    EXPECT_EQ(label->text(), "80ms");
    ASSERT_EQ(asked, std::vector<std::string>{"10.0.0.8"});
    answer = -1;  // no answer: a finished ping that failed
    // Another 65 frames cover one more cycle. The label takes the failed ping's -1 as it is, and
    // the second entry in asked shows that the cycle restarted without a new StartPing call.
    runtime.RunFrames(65);
    EXPECT_EQ(label->text(), "-1ms");
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(NetworkPingTest, OfflineReadsDashesEveryFrameAndTheNextFinishedPingShowsAgain) {
    Engine::SetInternetReachability(NetworkReachability::NotReachable);
    runtime.RunFrames(90);
    EXPECT_EQ(label->text(), "-ms");
    // Blanking the label proves that the offline text is written again in each frame, and not just
    // once when the network is lost.
    label->SetText("");
    runtime.RunFrames(1);
    EXPECT_EQ(label->text(), "-ms");
    Engine::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    runtime.RunFrames(1);
    EXPECT_EQ(label->text(), "-ms");  // no ping yet: nothing shown until one has finished
    // After the return of the network the usual wait applies again, so the first result needs a
    // full cycle of about 60 frames plus a few to finish.
    runtime.RunFrames(65);
    EXPECT_EQ(label->text(), "80ms");
}

// The cycle keeps running while offline: in 90 frames, or 1.5 s, the ping finishes but the dashes
// hide it. The first frame back online shows the stored result without waiting for another ping.
TEST_F(NetworkPingTest, PingFinishedWhileOfflineShowsOnceTheNetworkIsBack) {
    ping->StartPing();
    Engine::SetInternetReachability(NetworkReachability::NotReachable);
    runtime.RunFrames(90);
    EXPECT_EQ(label->text(), "-ms");
    Engine::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    runtime.RunFrames(1);
    EXPECT_EQ(label->text(), "80ms");
}

TEST(IPScannerTest, QueryAddressCarriesThePathAndBothKeys) {
    EXPECT_EQ(ZEL::IPScanner::QueryAddress("http://geo.test/api", "abc123", "1.2.3.4"),
              "http://geo.test/api/location/ip?ak=abc123&ip=1.2.3.4");
    // An endpoint that ends in a slash must not give a double slash in the path. The key is
    // percent-encoded, & as %26 and = as %3D, since otherwise a&b=c would be read as a second
    // query parameter.
    EXPECT_EQ(ZEL::IPScanner::QueryAddress("http://geo.test/", "a&b=c", "1.2.3.4"),
              "http://geo.test/location/ip?ak=a%26b%3Dc&ip=1.2.3.4");
    EXPECT_EQ(ZEL::IPScanner::LocationOf(R"({"content": {"address": "某市"}, "status": 0})"), "某市");
    // A reply without an address throws and does not come back as an empty location.
    EXPECT_THROW(ZEL::IPScanner::LocationOf(R"({"content": {}})"), std::exception);
}

/// Answers one request on a loopback port with `answer`, keeping the request line.
class WebPeer {
public:
    explicit WebPeer(std::string answer)
        : m_Thread([this, answer = std::move(answer)] {
              m_Peer.Accept();
              std::string request;
              // Reading one byte at a time stops exactly at the blank line that ends the headers.
              // A GET has no body, so waiting for more would block.
              while (request.find("\r\n\r\n") == std::string::npos) {
                  request += static_cast<char>(m_Peer.Receive(1)[0]);
              }
              m_RequestLine = request.substr(0, request.find("\r\n"));
              m_Peer.Send({answer.begin(), answer.end()});
              // The canned answers carry no Content-Length, so closing the connection is what
              // tells an HTTP/1.0 client that the body is complete.
              m_Peer.Close();
          }) {}
    ~WebPeer() { m_Thread.join(); }
    int32_t Port() const { return m_Peer.Port(); }
    const std::string& RequestLine() {
        // Joining first makes sure the peer thread has finished writing m_RequestLine before it is
        // read. An empty thread then takes its place, so the destructor, or a second call, still
        // has something to join.
        m_Thread.join();
        m_Thread = std::thread([] {});
        return m_RequestLine;
    }

private:
    // The thread uses the two members above it as soon as it starts, so it must stay declared
    // last: members are built in order of declaration.
    LoopbackPeer m_Peer;
    std::string m_RequestLine;
    std::thread m_Thread;
};

TEST(IPScannerTest, LogsTheLocationAndNeverTheKey) {
    WebPeer web(
        "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"content\":{\"address\":\"Harbour\"}}");
    Engine::LogCapture log;
    Engine::GameObject* object = Engine::GameObject::Create("scanner");
    auto* scanner = object->AddComponent<ZEL::IPScanner>();
    scanner->endpoint = "http://127.0.0.1:" + std::to_string(web.Port());
    scanner->accessKey = "SECRETKEY0123456789abcde";
    scanner->lookupIp = "5.6.7.8";
    // No frames are run in this test, so the lookup and its log line have to be complete when
    // Start returns.
    scanner->Start();
    // The request itself must carry the key in full. Only the log has to stay free of it, which
    // the loop below checks line by line.
    EXPECT_EQ(web.RequestLine(), "GET /location/ip?ak=SECRETKEY0123456789abcde&ip=5.6.7.8 HTTP/1.0");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "当前客户端地址：Harbour"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("SECRETKEY"), std::string::npos) << line.text;
    }
    Engine::Object::DestroyImmediate(object);
}

// A refused lookup surfaces as an Error line and not as an exception out of Start. That message
// must name the status without repeating the query, so neither the key nor the looked-up address
// may appear in it.
TEST(IPScannerTest, FailedAnswerIsAnErrorOfTheStart) {
    WebPeer web("HTTP/1.0 403 Forbidden\r\n\r\n");
    Engine::LogCapture log;
    Engine::GameObject* object = Engine::GameObject::Create("scanner");
    auto* scanner = object->AddComponent<ZEL::IPScanner>();
    scanner->endpoint = "http://127.0.0.1:" + std::to_string(web.Port()) + "/";
    scanner->accessKey = "SECRETKEY0123456789abcde";
    scanner->lookupIp = "5.6.7.8";
    scanner->Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "403 Forbidden"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("SECRETKEY"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("5.6.7.8"), std::string::npos) << line.text;
    }
    Engine::Object::DestroyImmediate(object);
}

TEST(UdpSenderTest, SendsOneDatagramAndReportsItSent) {
    asio::io_context context;
    // Port 0 lets the system pick a free port, which the sender is then given. The datagram waits
    // in the bound socket's buffer, so sending and receiving can happen on one thread.
    asio::ip::udp::socket receiver(context, {asio::ip::address_v4::loopback(), 0});
    UdpSender sender("127.0.0.1", receiver.local_endpoint().port());
    Engine::LogCapture log;
    const std::vector<uint8_t> bytes{1, 2, 3};
    sender.SendByte(bytes);
    // The buffer is larger than the three bytes sent, so surplus bytes would be received and fail
    // the comparison. The resize then cuts it to the size that arrived.
    std::vector<uint8_t> got(16);
    got.resize(receiver.receive(asio::buffer(got)));
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "sending to address: 127.0.0.1 port: "));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Message has been sent to the broadcast address"));
    EXPECT_FALSE(sender.exception_thrown);
}

// The constructor throws for a host name as well as for an IPv6 literal, so neither a name lookup
// nor another address family ever reaches the socket.
TEST(UdpSenderTest, OnlyALiteralIpv4AddressMakesASender) {
    EXPECT_THROW(UdpSender("example.test", 9), std::invalid_argument);
    EXPECT_THROW(UdpSender("::1", 9), std::invalid_argument);
}

}  // namespace
